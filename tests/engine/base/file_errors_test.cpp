/*
 * Checks the file helpers in a temporary folder. write_f replaces a file so that a failure at any
 * step keeps the old content, and read_f returns empty text instead of failing. Folder making,
 * deleting and length are also covered, as are writes and folders kept beneath a result root.
 * FaultyFileSystem injects a failure for one kind of file operation. Each failure is checked for
 * its number and for the CR LF separated lines naming the step and the path.
 */
#include "engine/base/file_errors.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "common/beneath.h"
#include "support/faulty_file_system.h"
#include "support/raised.h"
#include "support/temp_folder.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using testing_support::FaultyFileSystem;
using testing_support::FileOp;
using testing_support::Raised;
using testing_support::TempFolder;
const std::string kCrLf = "\r\n";

// The result tree that contained writes go through.
std::unique_ptr<TreeBeneath> OpenTree(const std::string& root) {
  // The error code from opening is not looked at; callers use the tree as returned.
  int error = 0;
  return OpenTreeBeneath(root, error);
}

// A character device to name as a target: made here where the host allows
// it, otherwise a link to the null device (write_f follows the link to it).
std::string DeviceIn(const TempFolder& dir) {
  const std::string device = dir / "device";
  // Making a character device usually needs privileges. Where mknod fails, a symbolic link to
  // /dev/null is made instead, so either way the status check sees a character device.
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return device;
  fs::create_symlink("/dev/null", device);
  return device;
}

// All 256 byte values, including zero, CR and LF, so the round trip shows that no byte is changed
// or cut off.
std::string AllByteValues() {
  std::string text;
  for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
  return text;
}

TEST(FileErrors, RoundTripOfEveryByteValue) {
  TempFolder dir;
  const std::string path = dir / "bytes.bin";
  write_f(path, AllByteValues());
  EXPECT_EQ(read_f(path), AllByteValues());
  EXPECT_EQ(FileLength(path), 256);
  write_f(path, "short");
  EXPECT_EQ(read_f(path), "short");  // replaced, not overwritten in place
}

TEST(FileErrors, EmptyTextOrPathWritesNothing) {
  TempFolder dir;
  const std::string path = dir / "keep.txt";
  write_f(path, "old");
  // An empty text leaves the existing file as it was instead of emptying it, and an empty path is
  // ignored without raising.
  write_f(path, "");
  write_f("", "text");
  EXPECT_EQ(read_f(path), "old");
  EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "keep.txt");  // no temporary left behind
}

TEST(FileErrors, ReplacingKeepsThePermissions) {
  TempFolder dir;
  const std::string path = dir / "mode.txt";
  write_f(path, "a");
  // Mode 0640, set after the first write, must survive the replacing second write.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  write_f(path, "b");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(FileErrors, WritingThroughALinkReplacesItsTarget) {
  TempFolder dir;
  write_f(dir / "target.txt", "old");
  fs::create_symlink(dir / "target.txt", dir / "link.txt");
  // The link itself stays a link, and its target gets the new content.
  write_f(dir / "link.txt", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(read_f(dir / "target.txt"), "new");
}

TEST(FileErrors, ReadNeverFails) {
  TempFolder dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A missing file, a folder, an empty path and a path with an embedded zero byte all read as
  // empty text instead of raising.
  EXPECT_EQ(read_f(dir / "missing.txt"), "");
  EXPECT_EQ(read_f(dir.path()), "");
  EXPECT_EQ(read_f(fifo), "");  // returns at once instead of waiting for a writer
  EXPECT_EQ(read_f(""), "");
  EXPECT_EQ(read_f(std::string("a\0b", 3)), "");
}

TEST(FileErrors, WriteIntoMissingFolderRaisesWithContext) {
  TempFolder dir;
  const std::string path = dir / "no/such/f.txt";
  const EngineError e = Raised([&] { write_f(path, "x"); });
  // 76 is Path not found. The description puts the step, the path and the module name on lines of
  // their own after it.
  EXPECT_EQ(e.number(), 76);
  EXPECT_EQ(e.description(),
            "Path not found" + kCrLf + "when opening a file " + kCrLf + path + kCrLf + " in \"write_f\" module.");
}

TEST(FileErrors, FailedReplaceOfAFolderNamesTheDeletingStep) {
  TempFolder dir;
  fs::create_directory(dir / "taken");
  // Writing onto an existing folder fails with 75 at the step that deletes before writing, and the
  // folder is left in place.
  const EngineError e = Raised([&] { write_f(dir / "taken", "x"); });
  EXPECT_EQ(e.number(), 75);
  EXPECT_NE(e.description().find("when deleting before writing to file " + kCrLf + (dir / "taken") + kCrLf +
                                 "in \"write_f\" module."),
            std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
}

// A write that fails half way (the file-size limit stops it) leaves the old
// file as it was; this works for every user, root included.
TEST(FileErrors, FailedWriteLeavesTheOldFileIntact) {
  TempFolder dir;
  const std::string path = dir / "result.txt";
  write_f(path, "old content");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, going past the file-size limit makes the write fail instead of ending
  // the process. The 8192-byte text crosses the 1024-byte limit.
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const EngineError e = Raised([&] { write_f(path, std::string(8192, 'n')); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);
  // The limit and the handler were restored before any check, so a failed expectation cannot leave
  // them in force for later tests.
  EXPECT_NE(e.number(), 0);
  EXPECT_NE(e.description().find("when writing a file " + kCrLf + path + kCrLf + "in \"write_f\" module."),
            std::string::npos);
  EXPECT_EQ(read_f(path), "old content");
  // Only one entry is left in the folder: the old file, with no temporary beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Each failing step of a replace, as the file system reports it, gives its
// numbered failure and context and leaves the old file, and nothing else, behind.
TEST(FileErrors, EveryFailingStepOfAWriteLeavesTheOldFileIntact) {
  struct Case {
    const char* what;
    FileOp op;
    int error;
    const char* pathPart;
    int number;
    std::string description;
    std::string step;
  };
  // The path part limits each fault to paths containing it; an empty part matches any path. The
  // numbers follow the error code: EACCES and EROFS give 75, ENOENT gives 76, ENOSPC gives 61 and
  // EIO on close gives 57. A failing rename is reported at the deleting step.
  const Case cases[] = {
      {"read-only folder", FileOp::Open, EACCES, ".tralvex-", 75, "Path/File access error", "when opening a file "},
      {"read-only file system", FileOp::Open, EROFS, ".tralvex-", 75, "Path/File access error", "when opening a file "},
      {"vanished folder", FileOp::Open, ENOENT, "", 76, "Path not found", "when opening a file "},
      {"full disk", FileOp::Write, ENOSPC, "", 61, "Disk full", "when writing a file "},
      {"late write error", FileOp::Close, EIO, "", 57, "Device I/O error", "when writing a file "},
      {"failed rename", FileOp::Rename, EACCES, "", 75, "Path/File access error", "when deleting before writing to file "},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const std::string path = dir / "result.txt";
    write_f(path, "old content");
    EngineError e(0, "");
    {
      // FaultyFileSystem lives only in this block, so the read_f check below runs after the
      // injected faults are gone.
      FaultyFileSystem files;
      files.Fail(c.op, c.error, 1, 1, c.pathPart);
      e = Raised([&] { write_f(path, "new"); });
      EXPECT_EQ(files.failures(), 1) << c.what;
    }
    EXPECT_EQ(e.number(), c.number) << c.what;
    // rfind at position 0 checks that the description starts with the description, step and path
    // lines.
    EXPECT_EQ(e.description().rfind(c.description + kCrLf + c.step + kCrLf + path + kCrLf, 0), 0u)
        << c.what << ": " << e.description();
    EXPECT_EQ(read_f(path), "old content") << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.what;
  }
}

TEST(FileErrors, WriteIntoReadOnlyFolderLeavesTheOldFileIntact) {
  TempFolder dir;
  const std::string path = dir / "result.txt";
  write_f(path, "old content");
  FaultyFileSystem readOnly;
  // kEveryTime makes each matching open fail, not only the first.
  readOnly.Fail(FileOp::Open, EACCES, 1, FaultyFileSystem::kEveryTime, ".tralvex-");
  const EngineError e = Raised([&] { write_f(path, "new"); });
  EXPECT_EQ(e.number(), 75);
  EXPECT_NE(e.description().find("when opening a file "), std::string::npos);
  EXPECT_EQ(read_f(path), "old content");
}

TEST(FileErrors, NeverReplacesAnythingButARegularFile) {
  TempFolder dir;
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
  // Binding a Unix socket leaves a socket file at socketPath. sun_path is a fixed array, hence the
  // length check before copying into it.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "socket";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string device = DeviceIn(dir);
  struct Case {
    std::string path;
    fs::file_type type;
  };
  const Case cases[] = {{dir / "folder", fs::file_type::directory},
                        {dir / "fifo", fs::file_type::fifo},
                        {socketPath, fs::file_type::socket},
                        {device, fs::file_type::character}};
  for (const Case& c : cases) {
    const EngineError e = Raised([&] { write_f(c.path, "project = x"); });
    EXPECT_EQ(e.number(), 75) << c.path;
    EXPECT_NE(e.description().find("not a regular file"), std::string::npos) << e.description();
    // Each refusal is 75 with "not a regular file", and the target keeps its file type.
    EXPECT_EQ(fs::status(c.path).type(), c.type) << c.path;
  }
  ::close(sock);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);  // no temporary left
}

TEST(FileErrors, MakeFolderCreatesMissingParentsAndReplacesAFile) {
  TempFolder dir;
  // MakeFolder returns empty text on success, also when the folder already exists. A file in the
  // way of the path is replaced by a folder.
  EXPECT_EQ(MakeFolder(dir / "a/b/c"), "");
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_EQ(MakeFolder(dir / "a/b/c"), "");
  write_f(dir / "blocker", "file");
  EXPECT_EQ(MakeFolder(dir / "blocker/sub"), "");
  EXPECT_TRUE(fs::is_directory(dir / "blocker/sub"));
}

TEST(FileErrors, MakeFolderRefusals) {
  // Refusals come back as text: a path in the default style must start with /, a Windows-style
  // path needs a drive colon, and a drive that does not exist is named.
  EXPECT_EQ(MakeFolder("rel/dir"), "Missed \"/\" when creating folder with name:" + kCrLf + "rel/dir");
  EXPECT_EQ(MakeFolder("rel\\dir", PathStyle::Windows),
            "Missed \":\" when creating folder with name:" + kCrLf + "rel\\dir");
  EXPECT_EQ(MakeFolder("Q:\\no\\x", PathStyle::Windows), "Drive Q: does not exist.");
}

TEST(FileErrors, DeleteAndLength) {
  TempFolder dir;
  write_f(dir / "f.txt", "12345");
  EXPECT_EQ(FileLength(dir / "f.txt"), 5);
  EXPECT_EQ(DeleteFile(dir / "f.txt"), "");
  EXPECT_FALSE(PathExists(dir / "f.txt"));
  // DeleteFile returns a failure as number and description in text, while FileLength raises the
  // same 53.
  EXPECT_EQ(DeleteFile(dir / "f.txt"), "53 File not found");
  const EngineError e = Raised([&] { FileLength(dir / "f.txt"); });
  EXPECT_EQ(e.number(), 53);
  EXPECT_EQ(e.description(), "File not found");
}

TEST(FileErrors, AFileThatVanishesOrStaysIsReportedByNumber) {
  TempFolder dir;
  write_f(dir / "f.txt", "12345");
  FaultyFileSystem files;
  // A stat failing with ENOENT maps to 53. A remove failing with EROFS maps to "75 Path/File
  // access error" and leaves the file with its content.
  files.Fail(FileOp::Stat, ENOENT, 1, 1, "f.txt");
  const EngineError e = Raised([&] { FileLength(dir / "f.txt"); });
  EXPECT_EQ(e.number(), 53);
  EXPECT_EQ(e.description(), "File not found");
  files.Fail(FileOp::Remove, EROFS, 1, 1, "f.txt");
  EXPECT_EQ(DeleteFile(dir / "f.txt"), "75 Path/File access error");
  EXPECT_EQ(read_f(dir / "f.txt"), "12345");
}

TEST(FileErrors, MakeFolderReportsWhatStoppedIt) {
  TempFolder dir;
  write_f(dir / "blocker", "file");
  FaultyFileSystem files;
  files.Fail(FileOp::Remove, EACCES, 1, 1, "blocker");
  // Both failures are returned as text, not raised. The first puts the failed delete, as an
  // Exception report, after the path and the step.
  EXPECT_EQ(MakeFolder(dir / "blocker/sub"), (dir / "blocker") + "is a file and I cannot delete it" + kCrLf +
                                                 "when making it a folder:" + kCrLf +
                                                 "Exception 75 Path/File access error");
  files.Fail(FileOp::MakeFolder, ENOSPC, 1, 1, "full");
  EXPECT_EQ(MakeFolder(dir / "full"),
            "Exception 61 Disk full" + kCrLf + "when creating a folder: " + (dir / "full"));
  EXPECT_EQ(read_f(dir / "blocker"), "file");
}

TEST(FileErrors, SaveFileInResultWritesOnlyBelowTheRoot) {
  TempFolder dir;
  const std::string root = dir / "RESULT_FILES";
  fs::create_directories(root);
  fs::create_directories(dir / "outside");
  fs::create_directory_symlink(dir / "outside", root + "/link");
  const std::unique_ptr<TreeBeneath> tree = OpenTree(root);

  // Missing folders below the root are created for the file.
  EXPECT_EQ(SaveFileInResult(root + "/x/y/f.txt", "data", tree.get()), "");
  EXPECT_EQ(read_f(root + "/x/y/f.txt"), "data");

  struct Case { std::string path; };
  // Refused: a sibling whose name only begins with the root's name, a climb out with .., a link to
  // a folder outside, an absolute path elsewhere, and the root itself. Each gets the same message
  // naming the path and the root, and no file appears outside.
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
  // The result for the dangling link is not checked, only that no file appears at its target.
  SaveFileInResult(root + "/to-missing", "data", tree.get());
  EXPECT_EQ(read_f(dir / "outside/existing.txt"), "keep");
  EXPECT_FALSE(PathExists(dir / "outside/missing.txt"));

  // With no tree, the path is written wherever it points.
  EXPECT_EQ(SaveFileInResult(dir / "outside/free.txt", "data", nullptr), "");
  EXPECT_EQ(read_f(dir / "outside/free.txt"), "data");
}

TEST(FileErrors, SaveFileInResultReportsAFailedWrite) {
  TempFolder dir;
  fs::create_directories(dir / "R/taken");
  const std::string path = dir / "R/taken";
  // Writing onto a folder below the root is reported as text: the Exception 75 report first, then
  // the step and the path.
  const std::string text = SaveFileInResult(path, "data", OpenTree(dir / "R").get());
  EXPECT_EQ(text.rfind("Exception 75 Path/File access error" + kCrLf, 0), 0u) << text;
  EXPECT_NE(text.find(kCrLf + "when saving file with name: " + kCrLf + path), std::string::npos);
}

TEST(FileErrors, MakeFolderInResultNeverResolvesDotDotThroughALink) {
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
  // A path through the link that does not come back to the root is refused and creates nothing at
  // the link's target.
  EXPECT_NE(MakeFolderInResult(root + "/link/sub", tree.get()), "");
  EXPECT_FALSE(fs::exists(dir / "elsewhere/deep/sub"));
}

}  // namespace
}  // namespace tralvex
