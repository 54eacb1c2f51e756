#pragma once

// "Check Schema" in the workbench: the diagnostics as console lines, the
// place a console line names, and the refusal of a schema without the end
// of its free text on the command line.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

#include "tralvex/schema_check.h"

namespace qelm {

// One "FILE:LINE:COL: error|warning: message" line per diagnostic (CR LF
// after each), then a count.
std::string CheckReportText(const tralvex::SchemaCheckResult& result);

struct DiagnosticPlace {
  std::string file;
  std::int32_t line = 0;
  std::int32_t column = 0;
};
// The place a diagnostic line of the console names, if it is one.
std::optional<DiagnosticPlace> DiagnosticPlaceInLine(const QString& line);

// The 0-based byte offset of a 1-based line and column of a text (LF ends a
// line), held to the end of that line and of the text.
std::int64_t OffsetOfLineColumn(const std::string& text, std::int32_t line, std::int32_t column);

// "qelm SCHEMA SOURCE": the line for standard error when SCHEMA (a relative
// name counts from the application folder) lacks the end of its free text,
// else nothing.
std::optional<std::string> RefusalOfCommandLine(const QStringList& words, const std::string& applicationFolder);

}  // namespace qelm

#include <QObject>
#include <functional>

class QPlainTextEdit;

namespace qelm {

// Hands the console line that is double-clicked, or on which Return is
// pressed, to `activated`.
class ConsoleLineActivation : public QObject {
 public:
  ConsoleLineActivation(QPlainTextEdit* console, std::function<void(const QString&)> activated);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* console_;
  // Kept apart from the console, whose own calls are not safe while it is
  // being destroyed and events still reach this filter.
  QWidget* viewport_;
  std::function<void(const QString&)> activated_;
};

}  // namespace qelm
