/*
 * Renders texts with control characters in a visible form. CaretForm and EscapedForm share one
 * pass that swaps CR, LF and NUL for a mark plus a letter. TokenDisplayForm names whole line-end
 * tokens and writes a leading control character as a decimal code.
 */
#include "engine/diagnostics/display_forms.h"

#include <string>

namespace tralvex {
namespace {

// CR, LF and NUL shown as mark + letter.
std::string ControlForm(std::string_view text, char mark) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\r') out += {mark, 'r'};
    else if (c == '\n') out += {mark, 'n'};
    else if (c == '\0') out += {mark, 'z'};
    else out += c;
  }
  return out;
}

}  // namespace

std::string CaretForm(std::string_view text) { return ControlForm(text, '^'); }

std::string EscapedForm(std::string_view text) { return ControlForm(text, '\\'); }

std::string TokenDisplayForm(std::string_view token) {
  // Only exact tokens match here, so the two-character CR LF token is shown as one escape before
  // the single-character cases are tried.
  if (token == "\r\n") return "\\l";
  if (token == "\n") return "\\n";
  if (token == "\r") return "\\r";
  // A token "\x07ab" becomes "\007ab": 7/100, 7/10%10 and 7%10 give the digits 0, 0 and 7. Only
  // the first character is rewritten.
  if (!token.empty() && static_cast<unsigned char>(token[0]) < 32) {
    const int code = static_cast<unsigned char>(token[0]);
    std::string out = "\\";
    out += static_cast<char>('0' + code / 100);
    out += static_cast<char>('0' + code / 10 % 10);
    out += static_cast<char>('0' + code % 10);
    out.append(token.substr(1));
    return out;
  }
  return std::string(token);
}

}  // namespace tralvex
