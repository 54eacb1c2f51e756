/*
 * Upper- and lower-casing share one template. An ASCII byte is mapped by arithmetic. A multi-byte
 * UTF-8 sequence is decoded with utf8proc_iterate, mapped as a code point and re-encoded, so the
 * output can differ in length from the input.
 */
#include "common/letter_case.h"

#include <utf8proc.h>

namespace tralvex {
namespace {

template <bool Upper>
std::string ConvertCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      // Upper and lower case ASCII letters are 32 apart: 'a' (97) becomes 'A' (65).
      if (Upper && c >= 'a' && c <= 'z') out.push_back(static_cast<char>(c - 32));
      else if (!Upper && c >= 'A' && c <= 'Z') out.push_back(static_cast<char>(c + 32));
      else out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    utf8proc_int32_t cp = 0;
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i);
    const utf8proc_ssize_t len = utf8proc_iterate(p, static_cast<utf8proc_ssize_t>(text.size() - i), &cp);
    // Only one byte is skipped, so a valid sequence that starts at the next byte is still
    // converted.
    if (len <= 0) {  // not well-formed: the byte stays as it is
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const utf8proc_int32_t mapped = Upper ? utf8proc_toupper(cp) : utf8proc_tolower(cp);
    utf8proc_uint8_t buffer[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(mapped, buffer);
    // If the mapped code point cannot be encoded, the original bytes of the sequence are copied
    // instead.
    if (n > 0) out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    else out.append(text.substr(i, static_cast<std::size_t>(len)));
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace

std::string UpperCase(std::string_view text) { return ConvertCase<true>(text); }
std::string LowerCase(std::string_view text) { return ConvertCase<false>(text); }

}  // namespace tralvex
