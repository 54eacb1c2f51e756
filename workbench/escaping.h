#pragma once

// The escaped view of an element box: each character of an escape set is
// written as the escape character and a short code, the escape character
// itself is doubled, and escaped line ends get a display line break so the
// text keeps its shape. Carets are 0-based: the number of characters before
// the caret.

#include <cstdint>
#include <string>

namespace qelm {

// Escapes text with the escape character esc and the set escSet. A NUL in the
// text joins the caller's set; an empty esc becomes "^". The caret moves to
// the same place in the result.
std::string ascii_Escape(const std::string& text, std::string& esc, std::string& escSet, std::int64_t& caret);

// Undoes ascii_Escape and drops its display line breaks. An invalid hex pair
// adds nothing; its notice ("invalid hexadecimal value: " + esc + pair) goes
// to *notice when given, so editing is never interrupted.
std::string ascii_Unescape(const std::string& text, const std::string& esc, const std::string& escSet,
                           std::int64_t& caret, std::string* notice = nullptr);

// The text on one line, every control character escaped with "^" as the
// escape view writes it (a line feed as "^n", code 1 as "^01").
std::string EscapedOnOneLine(const std::string& text);

// CR and LF are escaped together or not at all, which keeps unescaping the
// inverse of escaping: a set holding one of them gets the other appended.
void PairLineEnds(std::string& escSet);

}  // namespace qelm
