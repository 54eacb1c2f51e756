#pragma once

// Syntax colours of the SCHEMA page: the free text before the "\\" marker,
// the end marker "|", comments, nest lists, event patterns, quoted texts
// with their escapes and variables, and actions. A quoted text that runs
// past the end of its line swallows what follows until its closing quote,
// as the compiler reads it: that part is marked as an error.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace qelm {

enum class SchemaSyntax { FreeText, EndMarker, Comment, NestList, EventPattern, Quoted, Escape, Action, Unterminated };

// Where a line starts: what the lines before it left open.
enum SchemaLineState : int {
  kSchemaFreeText = 0,  // before the "\\" marker
  kSchemaBody = 1,      // statements
  kSchemaInQuote = 2,   // inside a quoted text opened on an earlier line
  kSchemaAfterEnd = 3,  // behind the end marker: text to convert
  kSchemaContinued = 4  // flag on kSchemaBody: the clause's actions go on
};

// The state after the lines of text (line breaks "\n" or U+2029), starting in `state`.
int SchemaStateAfter(QStringView text, int state = kSchemaFreeText);

class SchemaHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit SchemaHighlighter(QTextDocument* document);

  // The state of the document's first line (a window of a longer schema
  // starts where the text before it left off); rehighlights on a change.
  void setStartState(int state);
  int startState() const { return startState_; }
  const QTextCharFormat& formatOf(SchemaSyntax syntax) const { return formats_[static_cast<int>(syntax)]; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  int startState_ = kSchemaFreeText;
  QTextCharFormat formats_[9];
};

}  // namespace qelm
