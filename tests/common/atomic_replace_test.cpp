#include "common/atomic_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "common/descriptor.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

using testing_support::FileBytes;
using testing_support::WriteBytes;

TEST(AtomicReplace, ReplacesARegularFileKeepingItsPermissions) {
  TempFolder dir;
  ASSERT_TRUE(WriteBytes(dir / "f.txt", "old"));
  ::chmod((dir / "f.txt").c_str(), 0640);
  Descriptor folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
  EXPECT_TRUE(ReplaceFileAt(folder.get(), "f.txt", "new").ok());
  EXPECT_TRUE(ReplaceFileAt(folder.get(), "g.txt", "made").ok());
  EXPECT_EQ(FileBytes(dir / "f.txt"), "new");
  EXPECT_EQ(FileBytes(dir / "g.txt"), "made");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);  // no temporary left
}

TEST(AtomicReplace, RemovesOnlyTheTemporariesOfRunsThatAreGone) {
  TempFolder dir;
  const std::string gone = ".tralvex-2147483646-0.tmp";  // no process has this id
  const std::string running = ".tralvex-" + std::to_string(::getpid()) + "-999999.tmp";
  const std::string lookalikes[] = {".tralvex-notes.tmp", ".tralvex-2147483646-0.tmp.bak", "tralvex-2147483646-0.tmp"};
  // A temporary has no permission bit until it is whole; a file that only
  // bears such a name has its own.
  for (const std::string& name : {gone, running}) {
    ASSERT_TRUE(WriteBytes(dir / name, "partial"));
    fs::permissions(dir / name, fs::perms::none);
  }
  for (const std::string& name : lookalikes) ASSERT_TRUE(WriteBytes(dir / name, "mine"));
  const std::string goneButReadable = ".tralvex-2147483646-1.tmp";
  ASSERT_TRUE(WriteBytes(dir / goneButReadable, "mine"));
  fs::create_directory(dir / ".tralvex-2147483645-1.tmp");  // a folder of that name is not ours
  Descriptor folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
  RemoveStrayTemporaries(folder.get());
  EXPECT_FALSE(fs::exists(dir / gone));
  EXPECT_TRUE(fs::exists(dir / running));
  for (const std::string& name : lookalikes) EXPECT_EQ(FileBytes(dir / name), "mine") << name;
  EXPECT_EQ(FileBytes(dir / goneButReadable), "mine");
  EXPECT_TRUE(fs::is_directory(dir / ".tralvex-2147483645-1.tmp"));
}

}  // namespace
}  // namespace tralvex
