#include "cli/ordered_console.h"

#include <utility>

namespace tralvex::cli {

void OrderedConsole::writes(const std::string& text) {
  std::lock_guard lock(mutex_);
  Put(text);
}

void OrderedConsole::Write(const std::string& text) {
  std::lock_guard lock(mutex_);
  Put(text);
}

void OrderedConsole::UnshownMessage(const std::string& text) {
  std::lock_guard lock(mutex_);
  target_.UnshownMessage(text);
}

void OrderedConsole::FileDone(std::size_t index, std::string text) {
  std::lock_guard lock(mutex_);
  waiting_.emplace(index, std::move(text));
  for (auto next = waiting_.find(next_); next != waiting_.end(); next = waiting_.find(next_)) {
    Put(next->second);
    waiting_.erase(next);
    ++next_;
  }
}

void OrderedConsole::Put(const std::string& text) {
  if (text.empty()) return;
  if (web_) target_.Write(text);
  else target_.writes(text);
}

}  // namespace tralvex::cli
