/*
 * Implements the console's two-stage output: text collects in pending, writePendingToFile appends
 * it to the console file and moves it to boxPending_, and console_Flush also shows boxPending_ in
 * the box and sets the next flush 0.1 s ahead. Between flushes, console_WriteBuffered writes to
 * the file only once pending passes flushThreshold bytes. putout turns an exception from a write
 * into a question whose No ends the program.
 */
#include "workbench/console_sink.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <chrono>
#include <ctime>

#include "workbench/byte_text.h"
#include "workbench/dialog_service.h"

namespace qelm {

namespace {

// The console box shows every line end as one line break.
QString BoxText(const std::string& text) {
  QString s = FromBytes(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(u'\r', u'\n');
  return s;
}

}  // namespace

void AppendFile::OpenAndAppendToFile(const std::string& file, const std::string& text) {
  if (file.empty() || text.empty()) return;
  const std::string where = "in OpenAndAppendToFile\r\n";
  // The stream is reopened only when the file changes, so consecutive batches reuse it; close()
  // also clears the state flags, so a stream that failed can be opened again.
  if (name_ != file) {
    close();
    out_.open(file, std::ios::binary | std::ios::app);
    if (!out_) {
      close();
      throw tralvex::EngineError(tralvex::kErrPathAccess).WithContext(where + "when opening file \r\n" + file);
    }
    name_ = file;
  }
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.flush();
  if (!out_) {
    close();
    throw tralvex::EngineError(tralvex::kErrPathAccess).WithContext(where + "when writing to file \r\n" + file);
  }
}

void AppendFile::close() {
  if (out_.is_open()) out_.close();
  out_.clear();
  name_.clear();
}

void console_AppendToBox(const std::string& text, QPlainTextEdit* box, int limit, const std::string& consoleFile) {
  const QString added = BoxText(text);
  const qsizetype n = added.size();
  if (n == 0) return;
  QTextDocument* document = box->document();
  const qsizetype a = document->characterCount() - 1;
  const qsizetype half = limit / 2;
  // Cutting keeps limit / 2 characters, e.g. with limit 20000, 19000 shown and 2000 added, 21000 >
  // 20000, so the last 10000 of the joined text follow the notice.
  if (n > limit || a + n > limit) {
    const QString notice = BoxText("Upper part of console has been cut,\r\nbut all output is saved in file:\r\n" +
                                   consoleFile + "\r\nindependently on what is displayed on console.\r\n\r\n");
    QString kept = n > limit ? added.right(half) : (box->toPlainText() + added).right(half);
    // right() may split a surrogate pair; dropping the leading low half keeps the box free of half
    // a pair.
    if (!kept.isEmpty() && kept.front().isLowSurrogate()) kept.remove(0, 1);
    box->setPlainText(notice + kept);
  } else {
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(added);
  }
  // The caret goes to the start of the last line that holds text.
  QTextBlock last = document->lastBlock();
  // A final empty block left by a trailing line end is skipped.
  if (last.length() == 1 && last.previous().isValid()) last = last.previous();
  QTextCursor caret(document);
  caret.setPosition(last.position());
  box->setTextCursor(caret);
}

double Console::Now() {
#ifdef CLOCK_MONOTONIC_COARSE
  // A sixth of the precise clock's cost; its few milliseconds do not matter
  // against the 0.1 s between flushes.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#else
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
#endif
}

void Console::console_WriteBuffered(const std::string& text) {
  pending += text;
  if (flushDue()) console_Flush("");
  else if (static_cast<int>(pending.size()) > flushThreshold) writePendingToFile();
}

bool Console::writePendingToFile() {
  try {
    out_.OpenAndAppendToFile(file, pending);
  } catch (...) {
    reportFailure();
    return false;
  }
  boxPending_ += pending;
  pending.clear();
  // Four bytes per character at most: what is cut here lies beyond what the box keeps.
  const std::size_t keep = 4 * static_cast<std::size_t>(std::max(boxLimit, 1));
  // Trimming only past twice the keep size makes the erase rare; e.g. limit 20000 keeps 80000
  // bytes, trimmed once more than 160000 are held.
  if (boxPending_.size() > 2 * keep) boxPending_.erase(0, boxPending_.size() - keep);
  return true;
}

void Console::console_Flush(const std::string& text) {
  pending += text;
  // The file comes first, so text it could not take is not shown and stays in pending for the next
  // attempt.
  if (pending.empty() && boxPending_.empty()) return;
  if (!writePendingToFile()) return;
  out_.close();
  console_AppendToBox(boxPending_, box_, boxLimit, file);
  boxPending_.clear();
  nextFlushTime_ = Now() + 0.1;
}

void Console::reportFailure() {
  const tralvex::EngineError error = tralvex::CaughtError();
  const std::string message = tralvex::ExceptionReport(error, "when saving console " + file);
  console_AppendToBox(message, box_, boxLimit, file);
  if (onFailure) onFailure(error, message);
}

void putout::writes(const std::string& text) {
  try {
    console_.console_WriteBuffered(text);
  } catch (...) {
    const tralvex::EngineError error = tralvex::CaughtError();
    const QString question = QStringLiteral("exception in writes procedure\r\n") + FromBytes(error.description()) +
                             QStringLiteral("\r\nwould you like to continue?...");
    if (Dialogs().question(nullptr, question, QString(), false) == DialogService::Answer::No) endProgram_();
  }
}

}  // namespace qelm
