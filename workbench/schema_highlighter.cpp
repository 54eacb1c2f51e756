#include "workbench/schema_highlighter.h"

#include <QColor>
#include <QFont>

namespace qelm {

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kEscape = u'\\';
constexpr QChar kVariable = u'$';

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Scans one line (without its line break) that starts in `state`; calls
// mark(start, length, syntax) for its parts and returns the next line's state.
template <typename Mark>
int ScanLine(QStringView line, int state, Mark&& mark) {
  const qsizetype n = line.size();
  if (state == kSchemaAfterEnd) {
    mark(0, n, SchemaSyntax::FreeText);
    return state;
  }
  qsizetype i = 0;
  if (state == kSchemaFreeText) {
    const qsizetype marker = line.indexOf(u"\\\\");
    if (marker < 0) {
      mark(0, n, SchemaSyntax::FreeText);
      return state;
    }
    mark(0, marker, SchemaSyntax::FreeText);
    mark(marker, 2, SchemaSyntax::EndMarker);
    i = marker + 2;
    state = kSchemaBody;
  }

  // Reads a quoted text from its first character after the opening quote;
  // returns the position after the closing quote, or -1 when the line ends first.
  auto quoted = [&](qsizetype from) -> qsizetype {
    for (qsizetype j = from; j < n;) {
      const QChar c = line[j];
      if (c == kEscape && j + 1 < n) {
        const qsizetype length = IsDigit(line[j + 1]) ? 4 : 2;
        mark(j, std::min(length, n - j), SchemaSyntax::Escape);
        j += length;
      } else if (c == kVariable) {
        qsizetype end = j + 1;
        while (end < n && !IsBlank(line[end]) && line[end] != kQuote) ++end;
        mark(j, end - j, SchemaSyntax::Escape);
        j = end;
      } else if (c == kQuote) {
        if (j + 1 < n && line[j + 1] == kQuote) {
          j += 2;  // a doubled quote stands for one
        } else {
          return j + 1;
        }
      } else {
        ++j;
      }
    }
    return -1;
  };

  SchemaSyntax role = SchemaSyntax::Action;
  if (state == kSchemaInQuote) {
    // The rest of a quoted text that swallowed the line break.
    const qsizetype end = quoted(0);
    mark(0, end < 0 ? n : end, SchemaSyntax::Unterminated);
    if (end < 0) return kSchemaInQuote;
    i = end;
    state = kSchemaBody;
  } else if ((state & ~kSchemaContinued) == kSchemaBody && i == 0) {
    if (n > 0 && line[0] == u'|' && line.mid(1).trimmed().isEmpty()) {
      mark(0, 1, SchemaSyntax::EndMarker);
      return kSchemaAfterEnd;
    }
    if (n > 0 && line[0] == u'\'') {
      mark(0, n, SchemaSyntax::Comment);
      return kSchemaBody;
    }
    if (n > 0 && !IsBlank(line[0])) role = SchemaSyntax::NestList;
    else if (!(state & kSchemaContinued)) role = SchemaSyntax::EventPattern;
  }

  qsizetype lastTokenStart = -1;
  qsizetype lastTokenLength = 0;
  while (i < n) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == u'\'') {
      mark(i, n - i, SchemaSyntax::Comment);
      break;
    }
    const qsizetype start = i;
    // As the compiler reads a cluster: a quote opens a quoted text only where
    // a part starts (after the item's marks, after a separator, after a
    // quoted part); inside a bare word it is a character like any other.
    const QChar separator = role == SchemaSyntax::NestList ? u',' : u'.';
    bool partStart = true;
    while (i < n && !IsBlank(line[i])) {
      if (line[i] == kQuote && partStart) {
        const qsizetype open = i;
        const qsizetype end = quoted(i + 1);
        if (end < 0) {
          mark(open, n - open, SchemaSyntax::Unterminated);
          return kSchemaInQuote;
        }
        mark(open, end - open, SchemaSyntax::Quoted);
        // The escapes inside keep their own colour over the quoted one.
        quoted(open + 1);
        i = end;
      } else {
        if (line[i] == separator) partStart = true;
        else if (line[i].isLetterOrNumber() || line[i] == u'_') partStart = false;
        mark(i, 1, role);
        ++i;
      }
    }
    lastTokenStart = start;
    lastTokenLength = i - start;
    role = role == SchemaSyntax::NestList ? SchemaSyntax::EventPattern : SchemaSyntax::Action;
  }
  // A lone ":" at the end of a line carries the clause's actions to the next one.
  const bool continued = lastTokenLength == 1 && line[lastTokenStart] == u':';
  return kSchemaBody | (continued ? kSchemaContinued : 0);
}

QTextCharFormat Format(const QColor& colour, bool bold = false, bool italic = false) {
  QTextCharFormat format;
  format.setForeground(colour);
  if (bold) format.setFontWeight(QFont::Bold);
  format.setFontItalic(italic);
  return format;
}

}  // namespace

int SchemaStateAfter(QStringView text, int state) {
  const auto none = [](qsizetype, qsizetype, SchemaSyntax) {};
  qsizetype from = 0;
  while (from <= text.size()) {
    qsizetype end = from;
    while (end < text.size() && text[end] != u'\n' && text[end] != QChar::ParagraphSeparator) ++end;
    if (end == text.size()) break;  // the last, unfinished line belongs to what follows
    state = ScanLine(text.mid(from, end - from), state, none);
    from = end + 1;
  }
  return state;
}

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
}

void SchemaHighlighter::setStartState(int state) {
  if (state == startState_) return;
  startState_ = state;
  rehighlight();
}

void SchemaHighlighter::highlightBlock(const QString& text) {
  const int previous = previousBlockState();
  const int state = previous < 0 ? startState_ : previous;
  setCurrentBlockState(ScanLine(text, state, [this](qsizetype start, qsizetype length, SchemaSyntax syntax) {
    if (length > 0) setFormat(static_cast<int>(start), static_cast<int>(length), formatOf(syntax));
  }));
}

}  // namespace qelm
