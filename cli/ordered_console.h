#pragma once

// The console of a run with several workers: the walking engine writes
// through it under a lock, and each file's console text, gathered by its
// worker, is written whole and in walk order, so that no two files' lines
// mix and the order does not depend on which worker finished first.

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "tralvex/host.h"

namespace tralvex::cli {

class OrderedConsole : public OutputSink {
 public:
  // `target` receives writes() in desktop mode and Write() in web mode.
  OrderedConsole(OutputSink& target, bool web) : target_(target), web_(web) {}
  void writes(const std::string& text) override;
  void Write(const std::string& text) override;
  void UnshownMessage(const std::string& text) override;
  // The whole console text of the file at `index` (walk order, from 0).
  void FileDone(std::size_t index, std::string text);

 private:
  void Put(const std::string& text);
  OutputSink& target_;
  const bool web_;
  std::mutex mutex_;
  std::map<std::size_t, std::string> waiting_;  // done, not yet written
  std::size_t next_ = 0;
};

// Gathers one file's console text on a worker thread; a message-box text
// goes on to the run's console at once.
class FileConsole : public OutputSink {
 public:
  explicit FileConsole(OutputSink& run) : run_(run) {}
  void writes(const std::string& text) override { text_ += text; }
  void Write(const std::string& text) override { text_ += text; }
  void UnshownMessage(const std::string& text) override { run_.UnshownMessage(text); }
  std::string Take() { return std::exchange(text_, std::string()); }

 private:
  OutputSink& run_;
  std::string text_;
};

}  // namespace tralvex::cli
