/*
 * Hands files from the walking thread to worker threads. Push groups consecutive files of one
 * folder into runs and blocks while the list is full, Pop takes the first run within reach whose
 * folder is not busy, and Done frees that folder again. Close lets Pop return empty once the queue
 * drains.
 */
#include "cli/work_list.h"

#include <algorithm>
#include <utility>

namespace tralvex::cli {

// A capacity of 0 would make Push wait forever, so it is raised to 1.
WorkList::WorkList(std::size_t reach, std::size_t capacity) : reach_(reach), capacity_(std::max<std::size_t>(capacity, 1)) {}

void WorkList::Push(std::string localPath, std::string file) {
  {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return queued_ < capacity_; });
    // A folder that recurs after another gets a new number; pushed_ == 0 covers a first path equal
    // to the empty lastPath_.
    if (pushed_ == 0 || localPath != lastPath_) {
      ++folders_;
      lastPath_ = localPath;
    }
    if (runs_.empty() || runs_.back().folder != folders_) runs_.push_back(Run{folders_, {}});
    runs_.back().items.push_back(WorkItem{pushed_++, folders_, std::move(localPath), std::move(file)});
    ++queued_;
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

bool WorkList::Busy(std::size_t folder) const {
  return std::find(busy_.begin(), busy_.end(), folder) != busy_.end();
}

std::optional<WorkItem> WorkList::Pop() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return closed_ || queued_ > 0; });
  if (queued_ == 0) return std::nullopt;
  // The first run of a free folder within reach, else the next file.
  const std::size_t next = runs_.front().items.front().index;
  auto run = runs_.begin();
  for (auto candidate = runs_.begin(); candidate != runs_.end(); ++candidate) {
    // Example: reach 2048 and next index 10; a run starting at 2100 is past reach, so the front
    // run is taken even if busy.
    if (candidate->items.front().index - next > reach_) break;
    if (!Busy(candidate->folder)) {
      run = candidate;
      break;
    }
  }
  WorkItem item = std::move(run->items.front());
  run->items.pop_front();
  if (run->items.empty()) runs_.erase(run);
  // A full list wakes the walk once half of it is taken, not for every file.
  const bool room = --queued_ == capacity_ / 2;
  busy_.push_back(item.folder);
  lock.unlock();
  if (room) room_.notify_one();
  return item;
}

void WorkList::Done(const WorkItem& item) {
  std::lock_guard lock(mutex_);
  // Removes one entry, since a folder may be busy in several workers at once.
  busy_.erase(std::find(busy_.begin(), busy_.end(), item.folder));
}

}  // namespace tralvex::cli
