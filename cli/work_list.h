#pragma once

// The files of a walk waiting for a worker: filled in walk order by the
// thread that walks, taken by the worker threads, closed after the walk.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace tralvex::cli {

struct WorkItem {
  std::size_t index = 0;  // place in the walk, from 0
  std::string localPath;  // p_local_path of the file's folder
  std::string file;
};

class WorkList {
 public:
  // Appends a file and numbers it in walk order.
  void Push(std::string localPath, std::string file);
  // No more files will come; waiting workers are woken.
  void Close();
  // The next file, waiting for one; empty once the list is closed and empty.
  std::optional<WorkItem> Pop();
  // Number of files pushed so far.
  std::size_t Pushed() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<WorkItem> items_;
  std::size_t pushed_ = 0;
  bool closed_ = false;
};

}  // namespace tralvex::cli
