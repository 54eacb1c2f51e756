#pragma once

// Quoted strings with compile-time escapes (the run-time stage is in
// escape_expansion.h).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/engine_state.h"

namespace tralvex {

struct QuotedString {
  std::string value;
  Pos endPosition = 0;  // position of the closing quote (or the text length)
  bool needsExpansion = false;
};

// How a quoted string is read besides its value: whether the reading yields
// to the host once per character (as the compiler does), and where its
// escapes and variable references stand (1-based [start, end), when asked).
struct QuotedReading {
  bool yield = true;
  std::vector<std::pair<Pos, Pos>>* escapes = nullptr;
};

QuotedString ReadQuotedString(std::string_view text, Pos start, char esc, char var, char qt,
                              const QuotedReading& reading = {});
std::string DecodeDisplayEscapes(std::string_view text, char escape);
std::string HexEncode(std::string_view text);
std::string HexDecode(std::string_view text);
std::string LookupKeyValue(std::string_view text, std::string_view key, std::string_view separator,
                           bool trim);

}  // namespace tralvex
