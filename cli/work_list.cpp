#include "cli/work_list.h"

#include <utility>

namespace tralvex::cli {

void WorkList::Push(std::string localPath, std::string file) {
  {
    std::lock_guard lock(mutex_);
    items_.push_back(WorkItem{pushed_++, std::move(localPath), std::move(file)});
  }
  ready_.notify_one();
}

void WorkList::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

std::optional<WorkItem> WorkList::Pop() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return closed_ || !items_.empty(); });
  if (items_.empty()) return std::nullopt;
  WorkItem item = std::move(items_.front());
  items_.pop_front();
  return item;
}

std::size_t WorkList::Pushed() const {
  std::lock_guard lock(mutex_);
  return pushed_;
}

}  // namespace tralvex::cli
