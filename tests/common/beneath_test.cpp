#include "common/beneath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>

#include "common/descriptor.h"
#include "support/deep_tree.h"
#include "support/faulty_file_system.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

using testing_support::FileBytes;

class TreeBeneathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "R/sub");
    fs::create_directories(dir / "outside");
    fs::create_directory_symlink(dir / "outside", dir / "R/link");
    std::ofstream(dir / "outside/kept.txt") << "outside";
    fs::create_symlink(dir / "outside/kept.txt", dir / "R/file-link");
    int error = -1;
    tree = OpenTreeBeneath(dir / "R", error);
    ASSERT_TRUE(tree) << error;
  }

  TempFolder dir;
  std::unique_ptr<TreeBeneath> tree;
};

TEST_F(TreeBeneathTest, WritesBelowTheRoot) {
  EXPECT_EQ(tree->MakeFolders("a/b/c"), 0);
  EXPECT_TRUE(fs::is_directory(dir / "R/a/b/c"));
  EXPECT_TRUE(tree->ReplaceFile("a/b/c/f.txt", "text").ok());
  EXPECT_EQ(FileBytes(dir / "R/a/b/c/f.txt"), "text");
  int fd = -1;
  ASSERT_EQ(tree->OpenFile("sub/g.txt", O_WRONLY | O_CREAT, fd), 0);
  Descriptor file(fd);
  EXPECT_EQ(::write(fd, "xy", 2), 2);
  EXPECT_EQ(FileBytes(dir / "R/sub/g.txt"), "xy");
}

TEST_F(TreeBeneathTest, AFileInTheWayOfAFolderIsReplacedButALinkIsNot) {
  std::ofstream(dir / "R/stale") << "old result";
  EXPECT_EQ(tree->MakeFolders("stale/x"), 0);
  EXPECT_TRUE(fs::is_directory(dir / "R/stale/x"));
  EXPECT_TRUE(LeavesTree(tree->MakeFolders("link/x")));
  EXPECT_TRUE(fs::is_symlink(dir / "R/link"));
}

TEST_F(TreeBeneathTest, NoLinkAndNoDotDotIsFollowed) {
  int fd = -1;
  struct Case {
    std::string relative;
  };
  const Case cases[] = {{"link/f.txt"}, {"link/new/f.txt"}, {"file-link"}, {"../outside/f.txt"}, {"sub/../../f.txt"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(LeavesTree(tree->ReplaceFile(c.relative, "x").error)) << c.relative;
    EXPECT_TRUE(LeavesTree(tree->OpenFile(c.relative, O_WRONLY | O_CREAT, fd))) << c.relative;
    EXPECT_TRUE(LeavesTree(tree->MakeFolders(c.relative))) << c.relative;
  }
  EXPECT_EQ(FileBytes(dir / "outside/kept.txt"), "outside");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "outside"), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::exists(dir / "f.txt"));
}

TEST_F(TreeBeneathTest, PathsLongerThanTheHostAllowsAreWrittenNameByName) {
  const std::string name(200, 'd');
  std::string relative = name;
  while (relative.size() <= PATH_MAX) relative += "/" + name;
  EXPECT_EQ(tree->MakeFolders(relative), 0);
  EXPECT_TRUE(tree->ReplaceFile(relative + "/f.txt", "deep").ok());
  int fd = -1;
  ASSERT_EQ(tree->OpenFile(relative + "/f.txt", O_RDONLY, fd), 0);
  Descriptor file(fd);
  char bytes[8] = {};
  EXPECT_EQ(::read(fd, bytes, sizeof bytes), 4);
  EXPECT_EQ(std::string(bytes), "deep");
  test_support::RemoveTree(dir / ("R/" + name));
}

TEST(TreeBeneath, RelativeBeneathComparesNames) {
  EXPECT_EQ(RelativeBeneath("/a/R", "/a/R/x/y.txt"), "x/y.txt");
  EXPECT_EQ(RelativeBeneath("/a/R", "/a/R/x/../y.txt"), "y.txt");
  EXPECT_EQ(RelativeBeneath("/a/R", "/a/R"), "");
  EXPECT_EQ(RelativeBeneath("/a/R", "/a/R2/y.txt"), "");
  EXPECT_EQ(RelativeBeneath("/a/R", "/a/R/../y.txt"), "");
  EXPECT_EQ(RelativeBeneath("", "/a/R/y.txt"), "");
}

TEST(TreeBeneath, ARootThatIsNoFolderCannotBeOpened) {
  TempFolder dir;
  std::ofstream(dir / "RESULT_FILES") << "the user's";
  int error = 0;
  EXPECT_FALSE(OpenTreeBeneath(dir / "RESULT_FILES", error));
  EXPECT_EQ(error, ENOTDIR);
  EXPECT_FALSE(OpenTreeBeneath(dir / "missing", error));
  EXPECT_EQ(error, ENOENT);
}

// "sub" refuses to open as a folder at every attempt, as it does when a link
// is swapped in for each open and out again for each look: the write is
// refused as leaving the tree, and the folder is not called a file.
TEST_F(TreeBeneathTest, AFolderSwappedWithALinkAtEveryAttemptIsRefusedAsALink) {
  testing_support::FaultyFileSystem files;
  files.Fail(testing_support::FileOp::Open, ENOTDIR, 1, testing_support::FaultyFileSystem::kEveryTime, "sub");
  const int error = tree->MakeFolders("sub/x");
  EXPECT_TRUE(LeavesTree(error)) << error;
  EXPECT_TRUE(fs::is_directory(dir / "R/sub"));
  EXPECT_FALSE(fs::exists(dir / "R/sub/x"));
}

}  // namespace
}  // namespace tralvex
