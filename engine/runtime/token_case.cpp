/*
 * Each function first checks whether its text is ASCII only. If so, it works byte by byte with
 * AsciiLower or AsciiUpper; otherwise it goes through the full mapping of common/letter_case.h.
 */
#include "engine/runtime/token_case.h"

#include "common/letter_case.h"

namespace tralvex {
namespace {

// Only A to Z and a to z change. Every other byte, including those of 0x80 and above, is returned
// as it is.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

bool IsAsciiOnly(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool EqualsLowered(std::string_view text, std::string_view lowered) {
  if (!IsAsciiOnly(text)) return LowerCase(text) == lowered;
  // A lowered text with bytes of 0x80 or above never matches ASCII text here, since AsciiLower
  // never produces such bytes.
  if (text.size() != lowered.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (AsciiLower(text[i]) != lowered[i]) return false;
  return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (!IsAsciiOnly(a) || !IsAsciiOnly(b)) return LowerCase(a) == LowerCase(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

void LowerInto(std::string_view text, std::string& out) {
  if (!IsAsciiOnly(text)) {
    out = LowerCase(text);
    return;
  }
  // assign reuses out's capacity, so a buffer kept across tokens need not allocate again.
  out.assign(text);
  for (char& c : out) c = AsciiLower(c);
}

void ApplyTokenCase(std::string& text, const std::string& code) {
  if (code != "U" && code != "L") return;
  ChangeCaseInPlace(text, code == "U");
}

void ChangeCaseInPlace(std::string& text, bool upper) {
  if (!IsAsciiOnly(text)) {
    text = upper ? UpperCase(text) : LowerCase(text);
    return;
  }
  for (char& c : text) c = upper ? AsciiUpper(c) : AsciiLower(c);
}

}  // namespace tralvex
