/*
 * Keeps each file's console text whole and in walk order, with every entry point under mutex_.
 * Workers' FileConsole objects buffer text into pieces for FileText and FileDone, while the
 * walking engine's writes() and Write() go straight to Put. next_ names the file whose text goes
 * straight through; later files' text waits in waiting_ until Advance releases it as earlier files
 * finish.
 */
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

void OrderedConsole::FileText(std::size_t index, const std::string& text) {
  std::lock_guard lock(mutex_);
  if (index == next_) {
    Put(text);
    return;
  }
  Waiting& waiting = waiting_[index];
  // Once a file's text has spilled, all its later text goes to the spill too, so memory part then
  // spill keeps its order. Example: with 16 MiB less 10 KiB held, a 64 KiB piece opens the spill.
  if (!waiting.spill && held_ + text.size() > kHeldLimit) waiting.spill.reset(std::tmpfile());
  // Without a temporary file the text waits in memory: nothing is lost.
  if (waiting.spill && std::fwrite(text.data(), 1, text.size(), waiting.spill.get()) == text.size()) return;
  waiting.text += text;
  held_ += text.size();
}

void OrderedConsole::FileDone(std::size_t index) {
  std::lock_guard lock(mutex_);
  // operator[] makes an entry even for a file that wrote nothing, so Advance can step past it.
  waiting_[index].done = true;
  Advance();
}

std::size_t OrderedConsole::Held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void OrderedConsole::Advance() {
  for (auto next = waiting_.find(next_); next != waiting_.end(); next = waiting_.find(next_)) {
    Flush(next->second);
    const bool done = next->second.done;
    waiting_.erase(next);
    // A file still converted writes straight through from now on.
    if (!done) return;
    ++next_;
  }
}

void OrderedConsole::Flush(Waiting& waiting) {
  Put(waiting.text);
  // Only the memory part was counted in held_; the spill is closed when the entry is erased.
  held_ -= waiting.text.size();
  if (!waiting.spill) return;
  std::FILE* spill = waiting.spill.get();
  std::rewind(spill);
  std::string piece(std::size_t{1} << 20, '\0');
  std::size_t n = 0;
  while ((n = std::fread(piece.data(), 1, piece.size(), spill)) > 0) Put(piece.substr(0, n));
}

void OrderedConsole::Put(const std::string& text) {
  if (text.empty()) return;
  if (web_) target_.Write(text);
  else target_.writes(text);
}

void FileConsole::Begin(std::size_t index) {
  index_ = index;
  inFile_ = true;
}

void FileConsole::End() {
  if (!piece_.empty()) run_.FileText(index_, std::exchange(piece_, std::string()));
  run_.FileDone(index_);
  inFile_ = false;
}

void FileConsole::Add(const std::string& text) {
  if (!inFile_) return;
  piece_ += text;
  if (piece_.size() >= kPiece) run_.FileText(index_, std::exchange(piece_, std::string()));
}

}  // namespace tralvex::cli
