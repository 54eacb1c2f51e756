#include "common/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/faulty_file_system.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using testing_support::FaultyFileSystem;
using testing_support::FileBytes;
using testing_support::FileOp;
using testing_support::TempFolder;
using testing_support::WriteBytes;
const std::string kCrLf = "\r\n";

TEST(FileIo, ReplaceFileWritesAndReadsBack) {
  TempFolder dir;
  const std::string path = dir / "f.txt";
  EXPECT_FALSE(ReplaceFile(path, "first").failed());
  EXPECT_FALSE(ReplaceFile(path, "second").failed());
  EXPECT_EQ(read_f(path), "second");
  EXPECT_TRUE(PathExists(path));
  EXPECT_FALSE(IsFolder(path));
  EXPECT_TRUE(IsFolder(dir.path()));
  EXPECT_FALSE(PathExists(dir / "missing"));
}

// The failure names the host's error and the step, and whether a missing
// name is a folder on the way; the old file stays as it was.
TEST(FileIo, AFailedReplaceSaysWhichStepFailed) {
  struct Case {
    FileOp op;
    int error;
    const char* pathPart;
    bool forFolder;
    const char* step;
  };
  const Case cases[] = {
      {FileOp::Open, EACCES, ".tralvex-", true, "when opening a file "},
      {FileOp::Write, ENOSPC, "", false, "when writing a file "},
      {FileOp::Rename, EXDEV, "", false, "when deleting before writing to file "},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const std::string path = dir / "f.txt";
    ASSERT_TRUE(WriteBytes(path, "old"));
    FaultyFileSystem files;
    files.Fail(c.op, c.error, 1, 1, c.pathPart);
    const FileFailure failure = ReplaceFile(path, "new");
    EXPECT_EQ(failure.error, c.error) << c.step;
    EXPECT_EQ(failure.forFolder, c.forFolder) << c.step;
    EXPECT_EQ(failure.context.rfind(c.step + kCrLf + path + kCrLf, 0), 0u) << failure.context;
    EXPECT_EQ(FileBytes(path), "old") << c.step;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.step;
  }
}

// Reading never fails: a file that vanishes or cannot be read reads as empty.
TEST(FileIo, AFileThatVanishesOrFailsToReadReadsAsEmpty) {
  TempFolder dir;
  const std::string path = dir / "f.txt";
  ASSERT_TRUE(WriteBytes(path, "text"));
  FaultyFileSystem files;
  files.Fail(FileOp::Open, ENOENT, 1, 1, "f.txt");
  EXPECT_EQ(read_f(path), "");
  files.Fail(FileOp::Read, EIO);
  EXPECT_EQ(read_f(path), "");
  EXPECT_EQ(read_f(path), "text");
  EXPECT_EQ(files.failures(), 2);
}

TEST(FileIo, TheInstalledFileSystemIsScoped) {
  FileSystem* const real = &Files();
  {
    FaultyFileSystem outer;
    EXPECT_EQ(&Files(), &outer);
    {
      FaultyFileSystem inner;
      EXPECT_EQ(&Files(), &inner);
    }
    EXPECT_EQ(&Files(), &outer);
  }
  EXPECT_EQ(&Files(), real);
}

}  // namespace
}  // namespace tralvex
