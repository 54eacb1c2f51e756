// The walk of a deep tree costs as much per entry at the bottom as at the
// top: the number of file-system calls grows with the number of entries, not
// with the depth times the number of entries.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "common/file_system.h"
#include "support/console_capture.h"
#include "support/deep_tree.h"
#include "support/temp_folder.h"
#include "tralvex/converter_engine.h"

namespace tralvex {
namespace {

// The real file system, counting every call made through the seam.
class CountingFileSystem : public RealFileSystem {
 public:
  int OpenAt(int folder, const char* path, int flags, mode_t mode) override {
    return Count(RealFileSystem::OpenAt(folder, path, flags, mode));
  }
  int OpenBeneath(int folder, const char* path, int flags) override {
    return Count(RealFileSystem::OpenBeneath(folder, path, flags));
  }
  int StatAt(int folder, const char* path, struct stat& st, int flags) override {
    return Count(RealFileSystem::StatAt(folder, path, st, flags));
  }
  int StatOpen(int fd, struct stat& st) override { return Count(RealFileSystem::StatOpen(fd, st)); }
  int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) override {
    return Count(RealFileSystem::RenameAt(fromFolder, from, toFolder, to));
  }
  int RemoveAt(int folder, const char* path, int flags) override {
    return Count(RealFileSystem::RemoveAt(folder, path, flags));
  }
  int MakeFolderAt(int folder, const char* path, mode_t mode) override {
    return Count(RealFileSystem::MakeFolderAt(folder, path, mode));
  }
  DIR* ListFolder(int folder) override {
    ++calls;
    return RealFileSystem::ListFolder(folder);
  }
  int Close(int fd) override { return Count(RealFileSystem::Close(fd)); }

  std::atomic<long> calls{0};

 private:
  int Count(int result) {
    ++calls;
    return result;
  }
};

// Calls made by converting a chain of `depth` folders, each holding one file,
// with results written; the names are long, so that the deeper half of the
// tree lies beyond the longest path the host opens whole.
long CallsToConvert(int depth) {
  testing_support::TempFolder dir;
  const int top = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string name(60, 'd');
  ::mkdirat(top, "src", 0777);
  int folder = ::openat(top, "src", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < depth && folder >= 0; ++level) {
    test_support::WriteFileAt(folder, "f.txt", "one two");
    const int deeper = test_support::MakeNestedFolders(folder, name, 1);
    ::close(folder);
    folder = deeper;
  }
  if (folder >= 0) ::close(folder);
  test_support::ConsoleCapture console;
  ConverterEngine engine;
  engine.give_write_method(&console, "D");
  engine.Go("", "Schema\r\n\\\\\r\n-  .w  :\"<$token >\"\r\n   .eot  .end\r\n", "N", "N");
  CountingFileSystem counting;
  long calls = 0;
  {
    const ScopedFileSystem installed(counting);
    engine.Go(dir / "src", "", "Y", "Y");
    calls = counting.calls;
  }
  EXPECT_EQ(engine.FailureReportCount(), 0) << console.text.substr(0, 2000);
  test_support::RemoveTreeAt(top, "src");
  test_support::RemoveTreeAt(top, "RESULT_FILES");
  ::close(top);
  return calls;
}

TEST(DeepTreeWalk, FileSystemCallsGrowWithTheEntriesNotWithTheirDepth) {
  const long shallow = CallsToConvert(120);
  const long deep = CallsToConvert(240);
  ASSERT_GT(shallow, 0);
  // Twice the entries: about twice the calls (a cost per entry that grows
  // with its depth would take four times as many).
  EXPECT_LE(deep, shallow * 22 / 10) << "120 levels: " << shallow << " calls, 240 levels: " << deep;
}

}  // namespace
}  // namespace tralvex
