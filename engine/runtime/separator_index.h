#pragma once

// The separators active for the current nest, indexed by first byte for the
// per-character loop. The list is rebuilt only when what it depends on
// changes, and every answer equals that of a scan over the statements in
// compiled order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_state.h"

namespace tralvex {

// A statement's pattern as compared: as stored, or expanded (pattern kind "V")
// into buffer. The reference is to one of the two.
const std::string& PatternOf(const EventStatement& statement, std::string& buffer);

struct SeparatorEntry {
  std::string text;  // in lower case unless separator_case_sensetive
  std::int32_t statement = 0;
};

// The distinct separators active for the current nest, in statement order,
// with the entries that may match behind each first byte of the text.
struct SeparatorList {
  std::vector<SeparatorEntry> entries;
  std::array<std::vector<std::uint16_t>, 256> byFirstByte;
  // The entry that a byte alone matches (a one-byte separator first in its
  // bucket), or -1: the bucket must be searched.
  std::array<std::int16_t, 256> direct;
  bool caseSensitive = true;
  std::uint64_t stamp = 0;  // new at every rebuild, for tables made from the list

};

// The list for the current schema, nest and settings.
const SeparatorList& ActiveSeparators();
// Index of the first entry that matches text at offset at (0-based), or -1.
std::int32_t MatchSeparator(const SeparatorList& list, std::string_view text, std::size_t at);
// True when some separator pattern is expanded at every use, so that no
// list is kept from one call to the next.
bool SeparatorsNeedExpansion();

}  // namespace tralvex
