// The runner's work list: walk-order numbering, a worker's preference for a
// folder no other worker is in, how far it looks for one, and the walk
// waiting while the list is full.

#include "cli/work_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tralvex::cli {
namespace {

std::string Taken(WorkList& list) {
  const std::optional<WorkItem> item = list.Pop();
  return item ? item->localPath + "/" + item->file + "#" + std::to_string(item->index) : "none";
}

void PushFolder(WorkList& list, const std::string& folder, int files) {
  for (int k = 0; k < files; ++k) list.Push(folder, "f" + std::to_string(k));
}

TEST(WorkListTest, WorkersSpreadOverFoldersAndFollowWalkOrderWhenFree) {
  WorkList list;
  PushFolder(list, "t/a", 3);
  PushFolder(list, "t/b", 2);
  list.Push("t", "top");
  list.Close();
  // Three workers at once: each in a folder of its own.
  const std::optional<WorkItem> first = list.Pop();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->localPath + "/" + first->file + "#" + std::to_string(first->index), "t/a/f0#0");
  EXPECT_EQ(Taken(list), "t/b/f0#3");
  EXPECT_EQ(Taken(list), "t/top#5");
  // Every folder busy: the next file in walk order.
  EXPECT_EQ(Taken(list), "t/a/f1#1");
  // Once a folder is free again, its files come first.
  list.Done(*first);
  EXPECT_EQ(Taken(list), "t/a/f2#2");
  EXPECT_EQ(Taken(list), "t/b/f1#4");
  EXPECT_EQ(Taken(list), "none");
}

TEST(WorkListTest, TheSameFolderLaterInTheWalkIsAnotherRun) {
  WorkList list;
  list.Push("t/a", "x");
  list.Push("t/a/sub", "y");
  list.Push("t/a", "z");
  list.Close();
  std::vector<std::size_t> folders;
  while (const std::optional<WorkItem> item = list.Pop()) folders.push_back(item->folder);
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_NE(folders[0], folders[1]);
  EXPECT_NE(folders[0], folders[2]);
}

TEST(WorkListTest, AWorkerLooksNoFurtherThanItsReach) {
  WorkList list(/*reach=*/2, /*capacity=*/100);
  PushFolder(list, "t/a", 4);
  PushFolder(list, "t/b", 1);
  list.Close();
  EXPECT_EQ(Taken(list), "t/a/f0#0");
  // t/b/f0 lies 3 files past the next one (t/a/f1), beyond the reach of 2.
  EXPECT_EQ(Taken(list), "t/a/f1#1");
  EXPECT_EQ(Taken(list), "t/b/f0#4");
}

TEST(WorkListTest, TheWalkWaitsWhileTheListIsFull) {
  WorkList list(/*reach=*/8, /*capacity=*/2);
  std::atomic<int> pushed{0};
  std::thread walk([&] {
    for (int k = 0; k < 5; ++k) {
      list.Push("t", "f" + std::to_string(k));
      ++pushed;
    }
    list.Close();
  });
  std::vector<std::size_t> order;
  while (const std::optional<WorkItem> item = list.Pop()) {
    // Never more than the capacity queued beyond what was taken.
    EXPECT_LE(static_cast<std::size_t>(pushed.load()), order.size() + 1 + 2);
    order.push_back(item->index);
    list.Done(*item);
  }
  walk.join();
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace tralvex::cli
