/*
 * Colours the schema page from the engine's own reading of the shown text. setWindow keeps the
 * schema bytes between the engine's reading point and the window's start, so the window is read in
 * the right state. readDocument gives those bytes, followed by the document converted by
 * ReadingBytes, to ReadSchemaSpans and stores the result as coloured runs in document positions.
 * highlightBlock reads again only when the document no longer matches what was read. It then
 * applies the runs that touch the block and derives a block state from them, so a change of colour
 * carries on to later blocks.
 */
#include "workbench/schema_highlighter.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace qelm {

using tralvex::Pos;
using tralvex::SchemaSpanKind;

namespace {

QTextCharFormat Format(const QColor& colour, bool bold = false, bool italic = false) {
  QTextCharFormat format;
  format.setForeground(colour);
  if (bold) format.setFontWeight(QFont::Bold);
  format.setFontItalic(italic);
  return format;
}

}  // namespace

SchemaSyntax SyntaxOf(SchemaSpanKind kind) {
  switch (kind) {
    case SchemaSpanKind::kFreeText: return SchemaSyntax::FreeText;
    case SchemaSpanKind::kEndMarker: return SchemaSyntax::EndMarker;
    case SchemaSpanKind::kComment: return SchemaSyntax::Comment;
    case SchemaSpanKind::kNestList: return SchemaSyntax::NestList;
    case SchemaSpanKind::kEventPattern: return SchemaSyntax::EventPattern;
    case SchemaSpanKind::kAction: return SchemaSyntax::Action;
    case SchemaSpanKind::kImmediate: return SchemaSyntax::Immediate;
    case SchemaSpanKind::kQuoted: return SchemaSyntax::Quoted;
    case SchemaSpanKind::kEscape: return SchemaSyntax::Escape;
    case SchemaSpanKind::kUnterminated: return SchemaSyntax::Unterminated;
    case SchemaSpanKind::kSourceText: return SchemaSyntax::FreeText;
  }
  // This return is reached only for a value outside the listed kinds.
  return SchemaSyntax::FreeText;
}

std::string ReadingBytes(QStringView text) {
  std::string bytes(static_cast<std::size_t>(text.size()), '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    char& b = bytes[static_cast<std::size_t>(i)];
    // Line and paragraph separators become LF, since toRawText hands paragraph breaks over as
    // U+2029.
    if (u == u'\n' || u == QChar::ParagraphSeparator || u == QChar::LineSeparator) {
      b = '\n';
    } else if (u < 0x80) {
      b = static_cast<char>(u);
    } else if (u >= 0xDC00 && u <= 0xDCFF) {
      b = static_cast<char>(u - 0xDC00);
    } else {
      b = static_cast<char>(0x80);
    }
  }
  return bytes;
}

// formats_ is indexed by SchemaSyntax value, and every one of its values is given a format here.
SchemaHighlighter::SchemaHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
  auto& f = formats_;
  f[static_cast<int>(SchemaSyntax::FreeText)] = Format(QColor(120, 120, 120), false, true);
  f[static_cast<int>(SchemaSyntax::EndMarker)] = Format(QColor(170, 0, 170), true);
  f[static_cast<int>(SchemaSyntax::EndMarker)].setBackground(QColor(250, 230, 250));
  f[static_cast<int>(SchemaSyntax::Comment)] = Format(QColor(0, 128, 0), false, true);
  f[static_cast<int>(SchemaSyntax::NestList)] = Format(QColor(0, 0, 170), true);
  f[static_cast<int>(SchemaSyntax::EventPattern)] = Format(QColor(0, 115, 115), true);
  f[static_cast<int>(SchemaSyntax::Quoted)] = Format(QColor(160, 60, 0));
  f[static_cast<int>(SchemaSyntax::Escape)] = Format(QColor(215, 110, 0), true);
  f[static_cast<int>(SchemaSyntax::Action)] = Format(QColor(100, 40, 150));
  QTextCharFormat& open = f[static_cast<int>(SchemaSyntax::Unterminated)];
  open = Format(QColor(160, 0, 0));
  open.setBackground(QColor(255, 205, 205));
  open.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  open.setUnderlineColor(QColor(220, 0, 0));
  f[static_cast<int>(SchemaSyntax::Immediate)] = Format(QColor(150, 100, 0), true);
}

void SchemaHighlighter::setWindow(const std::string& schema, Pos windowStart) {
  // end is the number of schema bytes before the window, held to the schema's size; windowStart 1
  // gives 0.
  const auto end = static_cast<std::size_t>(std::clamp<Pos>(windowStart - 1, 0, static_cast<Pos>(schema.size())));
  tralvex::SchemaReadingPoint point = tralvex::ReadingPointBefore(schema, static_cast<Pos>(end) + 1);
  const auto from = static_cast<std::size_t>(point.position - 1);
  std::string before = schema.substr(from, end - from);
  // Position 1 is used because the text read later begins with before_ itself.
  point.position = 1;
  // An unchanged prefix and reading state leaves the colours as they are. Otherwise readOnce_ is
  // cleared, so the next highlightBlock reads again.
  if (before == before_ && point.freeText == point_.freeText && point.inStatement == point_.inStatement) return;
  before_ = std::move(before);
  point_ = point;
  readOnce_ = false;
  rehighlight();
}

// Reads the text before the window and the document afresh, and keeps the
// document's colours as runs.
void SchemaHighlighter::readDocument() {
  read_ = document()->toRawText();
  // before_ comes first so that its spans set the reading state for the document. The runs later
  // drop it by subtracting offset, and one byte per code unit keeps positions aligned.
  const std::string text = before_ + ReadingBytes(read_);
  const auto kinds = tralvex::InnermostKinds(tralvex::ReadSchemaSpans(text, point_), text.size());
  runs_.clear();
  const qsizetype offset = static_cast<qsizetype>(before_.size());
  // Neighbouring positions of the same kind join into one run, and positions with no kind get no
  // run and keep the plain format.
  for (qsizetype i = offset; i < static_cast<qsizetype>(kinds.size());) {
    const auto kind = kinds[static_cast<std::size_t>(i)];
    qsizetype j = i + 1;
    while (j < static_cast<qsizetype>(kinds.size()) && kinds[static_cast<std::size_t>(j)] == kind) ++j;
    if (kind) runs_.push_back({i - offset, j - offset, SyntaxOf(*kind)});
    i = j;
  }
  readOnce_ = true;
}

void SchemaHighlighter::highlightBlock(const QString& text) {
  // characterCount also counts the document's closing paragraph separator, hence the - 1 in the
  // size check below.
  const qsizetype at = currentBlock().position();
  // A pass starts at the changed block: read again when the document no
  // longer holds the text that was read.
  if (!readOnce_ || read_.size() != document()->characterCount() - 1 || QStringView(read_).mid(at, text.size()) != text)
    readDocument();
  const qsizetype end = at + text.size();
  // The block's colours and the colour of its line end make its state, so
  // that a change goes on to the next block while it changes its colours.
  std::size_t state = qHash(text.size());
  // The search finds the first run ending after the block start. The loop also takes a run that
  // starts exactly at the block's end, the line end, and adds it to the state without formatting
  // anything.
  auto run = std::lower_bound(runs_.begin(), runs_.end(), at, [](const Run& r, qsizetype p) { return r.end <= p; });
  for (; run != runs_.end() && run->start <= end; ++run) {
    const qsizetype from = std::max(run->start, at);
    const qsizetype to = std::min(run->end, end);
    if (to > from) setFormat(static_cast<int>(from - at), static_cast<int>(to - from), formatOf(run->syntax));
    // -1 marks a run that carries on past the block.
    state = qHashMulti(state, from - at, run->end > end ? qsizetype(-1) : to - at, static_cast<int>(run->syntax));
  }
  // The state is masked to stay non-negative, since -1 is Qt's initial block state.
  setCurrentBlockState(static_cast<int>(state & 0x7fffffff));
}

}  // namespace qelm
