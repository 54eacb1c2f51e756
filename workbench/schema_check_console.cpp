/*
 * Serves Check Schema in the workbench console. It formats the engine's diagnostics as lines,
 * finds the file, line and column such a line names, and turns a line and column into a byte
 * offset. It also refuses a command-line schema that lacks the end of its free text.
 * ConsoleLineActivation passes the text of a double-clicked console line, or of the caret's line
 * on Return or Enter, to a callback.
 */
#include "workbench/schema_check_console.h"

#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/file_io.h"
#include "workbench/project_files.h"

namespace qelm {

std::string CheckReportText(const tralvex::SchemaCheckResult& result) {
  std::string text;
  int errors = 0;
  for (const tralvex::SchemaDiagnostic& d : result.diagnostics) {
    text += tralvex::FormatDiagnostic(d) + "\r\n";
    errors += d.error ? 1 : 0;
  }
  // Every diagnostic that is not an error counts as a warning: 3 diagnostics with 1 error give "1
  // error(s), 2 warning(s)".
  const auto warnings = static_cast<int>(result.diagnostics.size()) - errors;
  text += "Check Schema: " + std::to_string(errors) + " error(s), " + std::to_string(warnings) + " warning(s)\r\n";
  return text;
}

std::optional<DiagnosticPlace> DiagnosticPlaceInLine(const QString& line) {
  static const QRegularExpression kDiagnostic(QStringLiteral("^(.+):(\\d+):(\\d+): (error|warning): "));
  const QRegularExpressionMatch match = kDiagnostic.match(line);
  if (!match.hasMatch()) return std::nullopt;
  return DiagnosticPlace{QFile::encodeName(match.captured(1)).toStdString(), match.captured(2).toInt(),
                         match.captured(3).toInt()};
}

std::int64_t OffsetOfLineColumn(const std::string& text, std::int32_t line, std::int32_t column) {
  std::size_t start = 0;
  for (std::int32_t l = 1; l < line; ++l) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) return static_cast<std::int64_t>(text.size());
    start = lf + 1;
  }
  std::size_t end = text.find('\n', start);
  if (end == std::string::npos) end = text.size();
  const std::size_t wanted = start + static_cast<std::size_t>(column > 1 ? column - 1 : 0);
  return static_cast<std::int64_t>(std::min(wanted, end));
}

std::optional<std::string> RefusalOfCommandLine(const QStringList& words, const std::string& applicationFolder) {
  QStringList given;
  for (const QString& word : words)
    if (!word.trimmed().isEmpty()) given << word;
  // Fewer than two non-blank words, or a schema name that is not an existing file, gives no
  // refusal.
  if (given.size() < 2) return std::nullopt;
  const std::string schema = FixName(QFile::encodeName(given[0]).toStdString(), applicationFolder);
  if (!QFileInfo(QFile::decodeName(schema.c_str())).isFile()) return std::nullopt;
  if (tralvex::HasEndOfFreeText(tralvex::read_f(schema))) return std::nullopt;
  return "qelm: " + schema + ": " + tralvex::MissingEndOfFreeTextMessage() + "; nothing converted";
}

ConsoleLineActivation::ConsoleLineActivation(QPlainTextEdit* console, std::function<void(const QString&)> activated)
    : QObject(console), console_(console), viewport_(console->viewport()), activated_(std::move(activated)) {
  console->installEventFilter(this);
  viewport_->installEventFilter(this);
}

bool ConsoleLineActivation::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes the event, so the double-click selects no word and Return inserts no
  // line break.
  if (event->type() == QEvent::MouseButtonDblClick && watched == viewport_) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    activated_(console_->cursorForPosition(at).block().text());
    return true;
  }
  if (event->type() == QEvent::KeyPress && watched == console_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      activated_(console_->textCursor().block().text());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qelm
