#pragma once

// Letter-case helpers for token texts. They take the ASCII path without
// allocating and fall back to the full case mapping for other bytes, so the
// results always equal UpperCase / LowerCase of common/letter_case.h.

#include <string>
#include <string_view>

namespace tralvex {

bool IsAsciiOnly(std::string_view text);
// True when LowerCase(text) equals lowered (which is already in lower case).
bool EqualsLowered(std::string_view text, std::string_view lowered);
// LowerCase(a) == LowerCase(b).
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// Lower-cases text into out, reusing out's buffer.
void LowerInto(std::string_view text, std::string& out);
// The tokenizer's case codes: "U" upper-cases, "L" lower-cases, anything else
// leaves the text as it is.
void ApplyTokenCase(std::string& text, const std::string& code);
// UpperCase (or LowerCase) of text, into text; no allocation for ASCII.
void ChangeCaseInPlace(std::string& text, bool upper);

}  // namespace tralvex
