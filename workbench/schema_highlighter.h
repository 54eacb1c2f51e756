#pragma once

// Syntax colours of the SCHEMA page, taken from the engine's own reading of
// the schema (ReadSchemaSpans): the free text before the "\\" marker, the
// end markers, comments, nest lists, event patterns, actions, immediate
// actions, quoted texts with their escapes and variables. A quoted text
// that runs past the end of its line swallows what follows until its
// closing quote, as the compiler reads it: that part is marked as an error.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <string>
#include <vector>

#include "engine/schema/schema_reading.h"

namespace qelm {

enum class SchemaSyntax { FreeText, EndMarker, Comment, NestList, EventPattern, Quoted, Escape, Action, Unterminated, Immediate };
inline constexpr int kSchemaSyntaxCount = static_cast<int>(SchemaSyntax::Immediate) + 1;

// The colour of a kind of schema text (the text behind the schema's end is
// shown as free text).
SchemaSyntax SyntaxOf(tralvex::SchemaSpanKind kind);

// The bytes the reading is given for a text shown in a box, one byte per
// code unit so that positions stay aligned: line breaks become LF, ASCII
// stays, a byte the box shows as U+DC00 + byte is that byte again, and any
// other character (never a schema mark) becomes a byte above 127.
std::string ReadingBytes(QStringView text);

class SchemaHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit SchemaHighlighter(QTextDocument* document);

  // The document shows a window of `schema` (its bytes) from the 1-based
  // position `windowStart`; the text before it decides how the window is
  // read. Rehighlights on a change.
  void setWindow(const std::string& schema, tralvex::Pos windowStart);
  const QTextCharFormat& formatOf(SchemaSyntax syntax) const { return formats_[static_cast<int>(syntax)]; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  // A stretch of the document in one colour (0-based [start, end)).
  struct Run {
    qsizetype start;
    qsizetype end;
    SchemaSyntax syntax;
  };

  void readDocument();

  std::string before_;                 // the schema text from point_ to the window
  tralvex::SchemaReadingPoint point_;  // where the reading of before_ starts
  QString read_;                       // the document text the runs were read from
  bool readOnce_ = false;
  std::vector<Run> runs_;              // sorted, not overlapping
  QTextCharFormat formats_[kSchemaSyntaxCount];
};

}  // namespace qelm
