#include "workbench/escaping.h"

#include <QCoreApplication>

#include "workbench/dialog_service.h"

namespace qelm {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kTab = '\t';
constexpr char kNul = '\0';

bool InSet(const std::string& set, char c) { return set.find(c) != std::string::npos; }

// Window events run while long texts are escaped; a check every few thousand
// characters keeps the per-character loop cheap.
void YieldSometimes(std::size_t i) {
  if ((i & 0xFFF) == 0xFFF) QCoreApplication::processEvents();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The number of characters of text[from, to) that survive stripping the
// display line breaks (a line end in the set is always written escaped, so a
// raw one in the escaped text is display only).
std::int64_t StrippedLength(const std::string& text, std::size_t from, std::size_t to, bool stripCR, bool stripLF) {
  std::int64_t n = 0;
  for (std::size_t i = from; i < to && i < text.size(); ++i) {
    const char c = text[i];
    if ((c == kCR && stripCR) || (c == kLF && stripLF)) continue;
    ++n;
  }
  return n;
}

void AppendStripped(std::string& out, const std::string& text, std::size_t from, std::size_t to, bool stripCR,
                    bool stripLF) {
  for (std::size_t i = from; i < to && i < text.size(); ++i) {
    const char c = text[i];
    if ((c == kCR && stripCR) || (c == kLF && stripLF)) continue;
    out.push_back(c);
  }
}

void Notice(const QString& text) { Dialogs().message(nullptr, text, QStringLiteral("qelm")); }

}  // namespace

void PairLineEnds(std::string& escSet) {
  const bool cr = InSet(escSet, kCR);
  const bool lf = InSet(escSet, kLF);
  if (cr && !lf) escSet.push_back(kLF);
  if (lf && !cr) escSet.push_back(kCR);
}

// Hot path: runs per character of the shown window.
std::string ascii_Escape(const std::string& text, std::string& esc, std::string& escSet, std::int64_t& caret) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (caret < 0) {
    Notice(QStringLiteral("Unexpected: escaping with cursor < 0 "));
    caret = 0;
  }
  if (caret > length) {
    Notice(QStringLiteral("Unexpected: escaping with cursor > len "));
    caret = length;
  }
  if (InSet(text, kNul) && !InSet(escSet, kNul)) escSet.push_back(kNul);
  if (escSet.empty()) return text;
  if (esc.empty()) esc = "^";
  const char e = esc[0];

  bool inSet[256] = {};
  for (const char c : escSet) inSet[static_cast<unsigned char>(c)] = true;

  std::string out;
  out.reserve(text.size() + text.size() / 4 + 16);
  std::int64_t newCaret = caret;
  for (std::size_t i = 0; i < text.size(); ++i) {
    YieldSometimes(i);
    const char c = text[i];
    const auto code = static_cast<unsigned char>(c);
    if (c == e) {
      out.push_back(e);
      out.push_back(e);
    } else if (!inSet[code]) {
      out.push_back(c);
    } else {
      out.push_back(e);
      switch (c) {
        case kLF:
          out.append("n\r\n");
          break;
        case kCR:
          out.push_back('r');
          if (i + 1 >= text.size() || text[i + 1] != kLF) out.append("\r\n");
          break;
        case kTab:
          out.push_back('t');
          break;
        case kNul:
          out.push_back('z');
          break;
        default:
          out.push_back(kHexDigits[code >> 4]);
          out.push_back(kHexDigits[code & 0xF]);
      }
    }
    if (caret == static_cast<std::int64_t>(i) + 1) newCaret = static_cast<std::int64_t>(out.size());
  }
  caret = newCaret;
  return out;
}

// Hot path: runs per character of the box's text on every read-back.
std::string ascii_Unescape(const std::string& text, const std::string& esc, const std::string& escSet,
                           std::int64_t& caret, std::string* notice) {
  if (text.empty()) {
    caret = 0;
    return {};
  }
  if (escSet.empty() || esc.empty()) return text;
  const auto length = static_cast<std::int64_t>(text.size());
  if (caret > length) {
    caret = length;
    Notice(QStringLiteral("Pos > len"));
  }
  if (caret < 0) {
    caret = 0;
    Notice(QStringLiteral("pos < 0"));
  }
  const bool stripCR = InSet(escSet, kCR);
  const bool stripLF = InSet(escSet, kLF);
  const char e = esc[0];
  const auto caretAt = static_cast<std::size_t>(caret);  // 0-based: characters [0, caretAt) lie before it

  std::string out;
  out.reserve(text.size());
  bool mapped = false;
  std::int64_t newCaret = 0;
  std::size_t f = 0;  // 0-based start of the text not yet consumed
  std::size_t k = text.find(e, f);
  for (std::size_t step = 0; k != std::string::npos; ++step) {
    YieldSometimes(step);
    if (!mapped && k + 1 >= caretAt) {
      newCaret = static_cast<std::int64_t>(out.size()) + StrippedLength(text, f, caretAt, stripCR, stripLF);
      mapped = true;
    }
    AppendStripped(out, text, f, k, stripCR, stripLF);
    if (k + 1 == text.size()) {
      out.push_back(e);
      f = text.size();
      break;
    }
    const char c = text[k + 1];
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {
      const bool pair = k + 2 < text.size();
      const int high = HexValue(c);
      const int low = pair ? HexValue(text[k + 2]) : 0;
      if (low >= 0) {
        out.push_back(static_cast<char>(pair ? high * 16 + low : high));
      } else if (notice) {
        *notice = "invalid hexadecimal value: " + std::string(1, e) + text.substr(k + 1, 2);
      }
      f = k + 3;
    } else if (c == e) {
      out.push_back(e);
      f = k + 2;
    } else if (c == 'r' || c == 'n' || c == 't' || c == 'z') {
      out.push_back(c == 'r' ? kCR : c == 'n' ? kLF : c == 't' ? kTab : kNul);
      f = k + 2;
    } else if (c == 'N') {
      // Reserved four-character form: E, "N" and two hex digits of either
      // case stand for that code; anything else stays as it was typed.
      const int high = k + 2 < text.size() ? HexValue(text[k + 2]) : -1;
      const int low = k + 3 < text.size() ? HexValue(text[k + 3]) : -1;
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
      } else {
        out.append(text, k, 4);
      }
      f = k + 4;
    } else {
      out.push_back(e);
      out.push_back(c);
      f = k + 2;
    }
    k = f < text.size() ? text.find(e, f) : std::string::npos;
  }
  if (!mapped) newCaret = static_cast<std::int64_t>(out.size()) + StrippedLength(text, f, caretAt, stripCR, stripLF);
  if (f < text.size()) AppendStripped(out, text, f, text.size(), stripCR, stripLF);
  caret = newCaret;
  return out;
}

std::string EscapedOnOneLine(const std::string& text) {
  std::string esc = "^";
  std::string controls;
  for (int c = 1; c < 32; ++c) controls.push_back(static_cast<char>(c));
  controls.push_back('\x7f');
  controls.push_back(kNul);
  std::int64_t caret = 0;
  const std::string escaped = ascii_Escape(text, esc, controls, caret);
  // Every line end of the text is escaped: the raw ones only break the display.
  std::string line;
  AppendStripped(line, escaped, 0, escaped.size(), true, true);
  return line;
}

}  // namespace qelm
