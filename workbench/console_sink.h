#pragma once

// The console: every text the engine and the workbench write goes to the
// console file in full and to the console box, which keeps only its recent
// part. Engine output reaches the file in batches of about 1000 characters
// and the box at most every 0.1 s, cut to the box's size beforehand, so
// that large outputs cost amortised constant time per character.

#include <fstream>
#include <functional>
#include <string>

#include "tralvex/engine_error.h"
#include "tralvex/host.h"

class QPlainTextEdit;

namespace qelm {

// A file that text is appended to, kept open between appends so that a
// batch costs one write. Each append reaches the system before it returns:
// nothing waits in a buffer of the program's own.
class AppendFile {
 public:
  // Appends text to file, opening (creating) it unless it is the file
  // already open; nothing when either is empty. Raises EngineError with the
  // failing step as its location, the file closed.
  void OpenAndAppendToFile(const std::string& file, const std::string& text);
  // The next append opens the file anew (it may have been moved or deleted).
  void close();

 private:
  std::ofstream out_;
  std::string name_;  // the file out_ has open; empty when none
};

// Appends text to the box; past `limit` characters the box is cut to the
// notice and its last limit / 2 characters (consoleFile is named in the notice).
void console_AppendToBox(const std::string& text, QPlainTextEdit* box, int limit, const std::string& consoleFile);

class Console {
 public:
  explicit Console(QPlainTextEdit* box = nullptr) : box_(box) {}
  void setBox(QPlainTextEdit* box) { box_ = box; }

  std::string file;  // console.txt in the application folder
  int boxLimit = 20000;
  int flushThreshold = 1000;
  std::string pending;
  // Called with the failure and its location when the console file cannot be written.
  std::function<void(const tralvex::EngineError&, const std::string&)> onFailure;

  // Hot path: once per engine write.
  void console_WriteBuffered(const std::string& text);
  // Pending text and text to the file and the box at once; the file is
  // closed afterwards, so it is open only while batches follow each other.
  void console_Flush(const std::string& text);
  void console_WriteLine(const std::string& text) { console_Flush(text + "\r\n"); }
  void console_Write(const std::string& text) { console_Flush(text); }
  void console_WriteBlock(const std::string& text) { console_Flush("\r\n" + text + "\r\n"); }

  // Seconds on a steady clock of a few milliseconds' resolution (read once
  // per engine write, it must be cheap); buffered writes are held until the
  // next flush time.
  static double Now();
  bool flushDue() const { return Now() > nextFlushTime_; }
  void holdUntil(double time) { nextFlushTime_ = time; }

 private:
  // Appends pending to the file and moves it to boxPending_; false (after
  // the failure report) when the file cannot be written.
  bool writePendingToFile();
  void reportFailure();

  QPlainTextEdit* box_;
  AppendFile out_;
  double nextFlushTime_ = 0;
  // Written to the file, not yet shown; never longer than the box can show.
  std::string boxPending_;
};

// The console object the engine writes to (bound with give_write_method, "D").
class putout : public tralvex::OutputSink {
 public:
  // endProgram runs when a failing write makes the user give up.
  putout(Console& console, std::function<void()> endProgram)
      : console_(console), endProgram_(std::move(endProgram)) {}
  void writes(const std::string& text) override;

 private:
  Console& console_;
  std::function<void()> endProgram_;
};

}  // namespace qelm
