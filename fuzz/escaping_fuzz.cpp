// The workbench's escaped view: unescaping what escaping wrote gives the
// text back, and the caret lands where it was. The first two bytes choose
// the escape character and the caret; the next up to eight bytes (ended by
// the escape character) are the escape set; the rest is the text. Escape
// characters that are a hex digit, one of the code letters r, n, t, z, or a
// line end have no inverse (a doubled "a" reads as a hex pair, a NUL written
// as "zz" reads back as "z", a CR escape collides with the display line
// breaks), so they are left out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "workbench/escaping.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (std::string_view("0123456789abcdefrntz\r\n").find(input[0]) != std::string_view::npos) return 0;
  std::string esc = input[0] == '\0' ? std::string() : input.substr(0, 1);
  const std::size_t setEnd = std::min(input.find(input[0], 2), std::min<std::size_t>(size, 10));
  std::string escSet = input.substr(2, setEnd - 2);
  const std::string text = setEnd < size ? input.substr(setEnd + 1) : std::string();
  const auto caret = static_cast<std::int64_t>(static_cast<unsigned char>(input[1]) % (text.size() + 1));

  qelm::PairLineEnds(escSet);
  std::int64_t escapedCaret = caret;
  const std::string escaped = qelm::ascii_Escape(text, esc, escSet, escapedCaret);
  Require(escapedCaret >= 0 && escapedCaret <= static_cast<std::int64_t>(escaped.size()));
  std::int64_t backCaret = escapedCaret;
  std::string notice;
  const std::string back = qelm::ascii_Unescape(escaped, esc, escSet, backCaret, &notice);
  Require(back == text);
  Require(backCaret == caret);
  Require(notice.empty());
  return 0;
}
