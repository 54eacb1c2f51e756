#pragma once

// Quoted strings with compile-time escapes (the run-time stage is in
// escape_expansion.h).

#include <string>
#include <string_view>

#include "engine/base/engine_state.h"

namespace tralvex {

struct QuotedString {
  std::string value;
  Pos endPosition = 0;  // position of the closing quote (or the text length)
  bool needsExpansion = false;
};

QuotedString ReadQuotedString(std::string_view text, Pos start, char esc, char var, char qt);
std::string DecodeDisplayEscapes(std::string_view text, char escape);
std::string HexEncode(std::string_view text);
std::string HexDecode(std::string_view text);
std::string LookupKeyValue(std::string_view text, std::string_view key, std::string_view separator,
                           bool trim);

}  // namespace tralvex
