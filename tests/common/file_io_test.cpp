#include "common/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "common/beneath.h"
#include "common/raised.h"
#include "common/temp_folder.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using testing_support::Raised;
using testing_support::TempFolder;
const std::string kCrLf = "\r\n";

// The result tree that contained writes go through.
std::unique_ptr<TreeBeneath> OpenTree(const std::string& root) {
  int error = 0;
  return OpenTreeBeneath(root, error);
}

std::string AllByteValues() {
  std::string text;
  for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
  return text;
}

TEST(FileIo, RoundTripOfEveryByteValue) {
  TempFolder dir;
  const std::string path = dir / "bytes.bin";
  write_f(path, AllByteValues());
  EXPECT_EQ(read_f(path), AllByteValues());
  EXPECT_EQ(FileLength(path), 256);
  write_f(path, "short");
  EXPECT_EQ(read_f(path), "short");  // replaced, not overwritten in place
}

TEST(FileIo, EmptyTextOrPathWritesNothing) {
  TempFolder dir;
  const std::string path = dir / "keep.txt";
  write_f(path, "old");
  write_f(path, "");
  write_f("", "text");
  EXPECT_EQ(read_f(path), "old");
  EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "keep.txt");  // no temporary left behind
}

TEST(FileIo, ReplacingKeepsThePermissions) {
  TempFolder dir;
  const std::string path = dir / "mode.txt";
  write_f(path, "a");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  write_f(path, "b");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FileIo, WritingThroughALinkReplacesItsTarget) {
  TempFolder dir;
  write_f(dir / "target.txt", "old");
  fs::create_symlink(dir / "target.txt", dir / "link.txt");
  write_f(dir / "link.txt", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read_f(dir / "target.txt"), "new");
}

TEST(FileIo, ReadNeverFails) {
  TempFolder dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(read_f(dir / "missing.txt"), "");
  EXPECT_EQ(read_f(dir.path()), "");
  EXPECT_EQ(read_f(fifo), "");  // returns at once instead of waiting for a writer
  EXPECT_EQ(read_f(""), "");
  EXPECT_EQ(read_f(std::string("a\0b", 3)), "");
}

TEST(FileIo, WriteIntoMissingFolderRaisesWithContext) {
  TempFolder dir;
  const std::string path = dir / "no/such/f.txt";
  const EngineError e = Raised([&] { write_f(path, "x"); });
  EXPECT_EQ(e.number(), 76);
  EXPECT_EQ(e.description(),
            "Path not found" + kCrLf + "when opening a file " + kCrLf + path + kCrLf + " in \"write_f\" module.");
}

TEST(FileIo, FailedReplaceOfAFolderNamesTheDeletingStep) {
  TempFolder dir;
  fs::create_directory(dir / "taken");
  const EngineError e = Raised([&] { write_f(dir / "taken", "x"); });
  EXPECT_EQ(e.number(), 75);
  EXPECT_NE(e.description().find("when deleting before writing to file " + kCrLf + (dir / "taken") + kCrLf +
                                 "in \"write_f\" module."),
            std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
}

// A write that fails half way (the file-size limit stops it) leaves the old
// file as it was; this works for every user, root included.
TEST(FileIo, FailedWriteLeavesTheOldFileIntact) {
  TempFolder dir;
  const std::string path = dir / "result.txt";
  write_f(path, "old content");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const EngineError e = Raised([&] { write_f(path, std::string(8192, 'n')); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);
  EXPECT_NE(e.number(), 0);
  EXPECT_NE(e.description().find("when writing a file " + kCrLf + path + kCrLf + "in \"write_f\" module."),
            std::string::npos);
  EXPECT_EQ(read_f(path), "old content");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(FileIo, WriteIntoReadOnlyFolderLeavesTheOldFileIntact) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempFolder dir;
  const std::string path = dir / "result.txt";
  write_f(path, "old content");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const EngineError e = Raised([&] { write_f(path, "new"); });
  EXPECT_EQ(e.number(), 75);
  EXPECT_NE(e.description().find("when opening a file "), std::string::npos);
  EXPECT_EQ(read_f(path), "old content");
}

TEST(FileIo, MakeFolderCreatesMissingParentsAndReplacesAFile) {
  TempFolder dir;
  EXPECT_EQ(MakeFolder(dir / "a/b/c"), "");
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_EQ(MakeFolder(dir / "a/b/c"), "");
  write_f(dir / "blocker", "file");
  EXPECT_EQ(MakeFolder(dir / "blocker/sub"), "");
  EXPECT_TRUE(fs::is_directory(dir / "blocker/sub"));
}

TEST(FileIo, MakeFolderRefusals) {
  EXPECT_EQ(MakeFolder("rel/dir"), "Missed \"/\" when creating folder with name:" + kCrLf + "rel/dir");
  EXPECT_EQ(MakeFolder("rel\\dir", PathStyle::Windows),
            "Missed \":\" when creating folder with name:" + kCrLf + "rel\\dir");
  EXPECT_EQ(MakeFolder("Q:\\no\\x", PathStyle::Windows), "Drive Q: does not exist.");
}

TEST(FileIo, DeleteAndLength) {
  TempFolder dir;
  write_f(dir / "f.txt", "12345");
  EXPECT_EQ(FileLength(dir / "f.txt"), 5);
  EXPECT_EQ(DeleteFile(dir / "f.txt"), "");
  EXPECT_FALSE(PathExists(dir / "f.txt"));
  EXPECT_EQ(DeleteFile(dir / "f.txt"), "53 File not found");
  const EngineError e = Raised([&] { FileLength(dir / "f.txt"); });
  EXPECT_EQ(e.number(), 53);
  EXPECT_EQ(e.description(), "File not found");
}

TEST(FileIo, SaveFileInResultWritesOnlyBelowTheRoot) {
  TempFolder dir;
  const std::string root = dir / "RESULT_FILES";
  fs::create_directories(root);
  fs::create_directories(dir / "outside");
  fs::create_directory_symlink(dir / "outside", root + "/link");
  const std::unique_ptr<TreeBeneath> tree = OpenTree(root);

  EXPECT_EQ(SaveFileInResult(root + "/x/y/f.txt", "data", tree.get()), "");
  EXPECT_EQ(read_f(root + "/x/y/f.txt"), "data");

  struct Case { std::string path; };
  const Case refused[] = {{dir / "RESULT_FILES2/f.txt"}, {root + "/../f.txt"}, {root + "/link/f.txt"},
                          {"/tmp/f.txt"}, {root}};
  for (const Case& c : refused) {
    EXPECT_EQ(SaveFileInResult(c.path, "data", tree.get()),
              "Attempt to work with unit " + c.path + kCrLf + "outside of folder" + kCrLf + root)
        << c.path;
  }
  EXPECT_FALSE(PathExists(dir / "outside/f.txt"));
  EXPECT_FALSE(PathExists(dir / "f.txt"));

  // By name link/.. is the root; the file system would take it to the parent.
  EXPECT_EQ(SaveFileInResult(root + "/link/../g.txt", "data", tree.get()), "");
  EXPECT_EQ(read_f(root + "/g.txt"), "data");
  EXPECT_FALSE(PathExists(dir / "g.txt"));

  // A link as the last name, whether its target exists or not, never leads out.
  write_f(dir / "outside/existing.txt", "keep");
  fs::create_symlink(dir / "outside/existing.txt", root + "/to-existing");
  fs::create_symlink(dir / "outside/missing.txt", root + "/to-missing");
  EXPECT_NE(SaveFileInResult(root + "/to-existing", "data", tree.get()), "");
  SaveFileInResult(root + "/to-missing", "data", tree.get());
  EXPECT_EQ(read_f(dir / "outside/existing.txt"), "keep");
  EXPECT_FALSE(PathExists(dir / "outside/missing.txt"));

  EXPECT_EQ(SaveFileInResult(dir / "outside/free.txt", "data", nullptr), "");
  EXPECT_EQ(read_f(dir / "outside/free.txt"), "data");
}

TEST(FileIo, SaveFileInResultReportsAFailedWrite) {
  TempFolder dir;
  fs::create_directories(dir / "R/taken");
  const std::string path = dir / "R/taken";
  const std::string text = SaveFileInResult(path, "data", OpenTree(dir / "R").get());
  EXPECT_EQ(text.rfind("Exception 75 Path/File access error" + kCrLf, 0), 0u) << text;
  EXPECT_NE(text.find(kCrLf + "when saving file with name: " + kCrLf + path), std::string::npos);
}

TEST(FileIo, MakeFolderInResultNeverResolvesDotDotThroughALink) {
  TempFolder dir;
  const std::string root = dir / "R";
  fs::create_directories(dir / "elsewhere/deep");
  fs::create_directories(root);
  fs::create_directory_symlink(dir / "elsewhere/deep", root + "/link");
  const std::unique_ptr<TreeBeneath> tree = OpenTree(root);
  // By name, link/.. is the root itself; through the link it would be "elsewhere".
  EXPECT_EQ(MakeFolderInResult(root + "/link/../made", tree.get()), "");
  EXPECT_TRUE(fs::is_directory(root + "/made"));
  EXPECT_FALSE(fs::exists(dir / "elsewhere/made"));
  EXPECT_NE(MakeFolderInResult(root + "/link/sub", tree.get()), "");
  EXPECT_FALSE(fs::exists(dir / "elsewhere/deep/sub"));
}

}  // namespace
}  // namespace tralvex
