#pragma once

// The files of a walk waiting for a worker: filled in walk order by the
// thread that walks, taken by the worker threads, closed after the walk.
//
// Workers converting files of one folder at once queue on that folder's
// lock in the file system (creating and renaming result files), so a worker
// takes, among the next files in walk order, the first one of a folder that
// no other worker is converting in; results and console stay in walk order
// regardless (see OrderedConsole).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tralvex::cli {

struct WorkItem {
  std::size_t index = 0;   // place in the walk, from 0
  std::size_t folder = 0;  // the same for the files of one folder in a row
  std::string localPath;   // p_local_path of the file's folder
  std::string file;
};

class WorkList {
 public:
  // `reach`: how far past the next file in walk order a worker may look
  // for another folder; `capacity`: how many files the walk may queue
  // before Push waits for the workers.
  explicit WorkList(std::size_t reach = 2048, std::size_t capacity = 8192);
  // Appends a file and numbers it in walk order; once the list is full,
  // waits until half of it is taken.
  void Push(std::string localPath, std::string file);
  // No more files will come; waiting workers are woken.
  void Close();
  // The next file, waiting for one; empty once the list is closed and empty.
  // Prefers a folder that no file taken and not yet Done belongs to.
  std::optional<WorkItem> Pop();
  // The worker has finished `item`: its folder is free again.
  void Done(const WorkItem& item);

 private:
  // Files of one folder that follow each other in walk order.
  struct Run {
    std::size_t folder = 0;
    std::deque<WorkItem> items;
  };
  bool Busy(std::size_t folder) const;

  const std::size_t reach_;
  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a file came, or the list closed
  std::condition_variable room_;   // half of a full list was taken
  std::deque<Run> runs_;
  std::vector<std::size_t> busy_;  // folders of the files taken, not yet Done
  std::size_t queued_ = 0;
  std::size_t pushed_ = 0;
  std::size_t folders_ = 0;
  std::string lastPath_;
  bool closed_ = false;
};

}  // namespace tralvex::cli
