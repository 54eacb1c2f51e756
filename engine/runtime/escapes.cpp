/*
 * Reads a quoted string from a 1-based position. Compile-time escapes become their characters at
 * once, while run-time operators and variable references stay in the value as escape sequences and
 * set needsExpansion for ExpandEscapes. The display-escape decoder, hex coders and key look-up are
 * used by that run-time stage's operators.
 */
#include "engine/runtime/escapes.h"

#include <algorithm>
#include <string_view>

#include "common/text_utils.h"
#include "engine/base/errors.h"
#include "engine/base/step_gate.h"

namespace tralvex {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compile-time escapes that become their characters at once.
const char* SimpleEscape(char n) {
  switch (n) {
    case 'l': return "\r\n";
    case 'r': return "\r";
    case 'n': return "\n";
    case 't': return "\t";
    case 'N': return "\n\n";
    case '_': return "&nbsp;";
    case '>': return "&gt;";
    case '<': return "&lt;";
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '|': return "<br />";
    case '/': return "<br />\r\n";
    default: return nullptr;
  }
}

// Letters whose escape is kept for the run-time stage.
constexpr std::string_view kRunTimeLetters = "LUBEMSVPIRwWfFgGcspHTDdxXhZe?#";

// The character code escape: up to three decimal digits.
char CodeEscape(std::string_view digits) {
  // The three characters after the escape must all be digits, so an escape followed by "65" and
  // then a quote raises a type mismatch. Only at the end of the text can fewer be read.
  int code = 0;
  for (const char d : digits) {
    if (!IsDigit(d)) RaiseTypeMismatch();
    code = code * 10 + (d - '0');
  }
  if (code > 255) RaiseInvalidCall();
  return static_cast<char>(static_cast<unsigned char>(code));
}

bool EndsVariableName(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '"'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

QuotedString ReadQuotedString(std::string_view text, Pos start, char esc, char var, char qt,
                              const QuotedReading& reading) {
  QuotedString result;
  const auto length = static_cast<Pos>(text.size());
  result.endPosition = length;
  // An out-of-range start gives an empty value, with endPosition at the text length.
  if (start < 1 || start > length) return result;
  std::string& value = result.value;
  bool sawDoubledEscape = false;
  // p is 0-based here.
  std::size_t p = static_cast<std::size_t>(start - 1);
  const auto mark = [&](std::size_t from, std::size_t to) {
    if (reading.escapes == nullptr) return;
    reading.escapes->emplace_back(static_cast<Pos>(from) + 1, static_cast<Pos>(std::min(to, text.size())) + 1);
  };
  while (p < text.size()) {
    if (reading.yield) Yield();
    const char c = text[p];
    if (c == esc) {
      if (p + 1 >= text.size()) break;  // a lone escape at the end is dropped
      const char n = text[p + 1];
      // A code escape spans four characters: the escape and three digits.
      mark(p, p + (IsDigit(n) ? 4 : 2));
      if (IsDigit(n)) {
        value += CodeEscape(text.substr(p + 1, 3));
        p += 4;
      } else if (n == esc) {
        value += {esc, esc};
        sawDoubledEscape = true;
        p += 2;
      } else if (n == var) {
        value += var;
        p += 2;
      } else if (n == 'z') {
        value += '\0';
        p += 2;
      } else if (const char* replacement = SimpleEscape(n)) {
        value += replacement;
        p += 2;
      } else if (kRunTimeLetters.find(n) != std::string_view::npos) {
        value += {esc, n};
        result.needsExpansion = true;
        p += 2;
      } else {
        value += n;
        p += 2;
      }
    } else if (c == var) {
      // The name runs to a blank, tab, line break or quote. It is rewritten as escape, variable
      // mark, name and one blank, which Scan::Variable reads up to and consumes. A blank ending
      // the name in the source is skipped because the rewrite supplies its own.
      std::size_t end = p + 1;
      while (end < text.size() && !EndsVariableName(text[end])) ++end;
      mark(p, end);
      value += {esc, var};
      value.append(text.substr(p + 1, end - p - 1));
      value += ' ';
      result.needsExpansion = true;
      p = (end < text.size() && text[end] == ' ') ? end + 1 : end;
    } else if (c == qt) {
      // A doubled quote yields one quote; a single one ends the string and its 1-based position
      // becomes endPosition. Without a closing quote endPosition stays at the text length.
      if (p + 1 >= text.size() || text[p + 1] != qt) {
        result.endPosition = static_cast<Pos>(p + 1);
        break;
      }
      value += qt;
      p += 2;
    } else {
      value += c;
      ++p;
    }
  }
  if (!result.needsExpansion && sawDoubledEscape) {
    const char doubled[] = {esc, esc};
    value = ReplaceAll(value, std::string_view(doubled, 2), std::string_view(&esc, 1));
  }
  return result;
}

std::string DecodeDisplayEscapes(std::string_view text, char escape) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != escape) {
      out += text[i];
      continue;
    }
    // A trailing escape is dropped, and an escape before any letter other than those below is
    // dropped along with that letter.
    if (++i >= text.size()) break;
    const char n = text[i];
    if (n == escape) out += escape;
    else if (n == 'z') out += '\0';
    else if (n == 'l') out += "\r\n";
    else if (n == 'r') out += '\r';
    else if (n == 'n') out += '\n';
  }
  return out;
}

std::string HexEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    // Yields once per byte, so long texts keep the host responsive.
    Yield();
    const auto code = static_cast<unsigned char>(c);
    out += kDigits[code >> 4];
    out += kDigits[code & 15];
  }
  return out;
}

std::string HexDecode(std::string_view text) {
  std::string out;
  int high = -1;
  for (const char c : text) {
    const int digit = HexDigit(c);
    // Non-hex characters are skipped and pairs form across them, so "4 1" gives the byte with code
    // 65; an odd last digit is dropped.
    if (digit < 0) continue;
    if (high < 0) {
      high = digit;
    } else {
      out += static_cast<char>(static_cast<unsigned char>(high * 16 + digit));
      high = -1;
    }
  }
  return out;
}

std::string LookupKeyValue(std::string_view text, std::string_view key, std::string_view separator, bool trim) {
  if (key.empty()) return {};
  const std::string head = std::string(key) + std::string(separator);
  std::size_t from = 0;
  // The key and separator must start the text or follow a line feed. The value runs to the next CR
  // or LF, and the first match wins. With key "a", separator "=" and text "x=1\na=2\r\n", the
  // value is "2".
  if (text.substr(0, head.size()) != head) {
    const std::size_t at = text.find("\n" + head);
    if (at == std::string_view::npos) return {};
    from = at + 1;
  }
  from += head.size();
  const std::size_t end = text.find_first_of("\r\n", from);
  const std::string_view value = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
  return std::string(trim ? TrimSpaces(value) : value);
}

}  // namespace tralvex
