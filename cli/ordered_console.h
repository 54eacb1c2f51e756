#pragma once

// The console of a run with several workers: the walking engine writes
// through it under a lock, and each file's console text, written by its
// worker, reaches the target whole and in walk order, so that no two files'
// lines mix and the order does not depend on which worker finished first.
//
// What waits is bounded: the text of the file that is next in walk order
// goes straight to the target while it is converted; the text of a later
// file waits in memory up to a limit for all of them together, and beyond
// it in a temporary file, until its turn comes.

#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tralvex/host.h"

namespace tralvex::cli {

class OrderedConsole : public OutputSink {
 public:
  // Bytes of waiting text held in memory, for all files together.
  static constexpr std::size_t kHeldLimit = std::size_t{16} << 20;

  // `target` receives writes() in desktop mode and Write() in web mode.
  OrderedConsole(OutputSink& target, bool web) : target_(target), web_(web) {}
  void writes(const std::string& text) override;
  void Write(const std::string& text) override;
  void UnshownMessage(const std::string& text) override;
  // A piece of the console text of the file at `index` (walk order, from 0).
  void FileText(std::size_t index, const std::string& text);
  // The file at `index` has written all its console text.
  void FileDone(std::size_t index);
  // Bytes of waiting text held in memory now.
  std::size_t Held() const;

 private:
  struct SpillCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  struct Waiting {
    std::string text;                             // the first part, in memory
    std::unique_ptr<std::FILE, SpillCloser> spill;  // the rest, once memory is full
    bool done = false;
  };
  void Put(const std::string& text);
  // Writes out what waits for the file at next_ and moves on past every
  // file that is done.
  void Advance();
  void Flush(Waiting& waiting);

  OutputSink& target_;
  const bool web_;
  mutable std::mutex mutex_;
  std::map<std::size_t, Waiting> waiting_;  // files after next_ with text or done
  std::size_t next_ = 0;
  std::size_t held_ = 0;
};

// One worker's console: the text of the file it converts goes on to the run's
// console in pieces; text written outside a file (the worker's compilation
// of the schema, which the walking engine has shown already) is dropped. A
// message-box text goes on to the run's console at once.
class FileConsole : public OutputSink {
 public:
  explicit FileConsole(OrderedConsole& run) : run_(run) {}
  void writes(const std::string& text) override { Add(text); }
  void Write(const std::string& text) override { Add(text); }
  void UnshownMessage(const std::string& text) override { run_.UnshownMessage(text); }
  // The file at `index` begins; then ends, with all its text handed on.
  void Begin(std::size_t index);
  void End();

 private:
  static constexpr std::size_t kPiece = std::size_t{64} << 10;
  void Add(const std::string& text);
  OrderedConsole& run_;
  std::string piece_;
  std::size_t index_ = 0;
  bool inFile_ = false;
};

}  // namespace tralvex::cli
