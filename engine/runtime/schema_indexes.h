#pragma once

// Indexes over the compiled event statements for the per-character and
// per-token loops. Each is rebuilt only when what it depends on changes, and
// every answer equals that of a scan over the statements in compiled order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_state.h"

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
  bool caseSensitive = true;
};

// The list for the current schema, nest and settings.
const SeparatorList& ActiveSeparators();
// Index of the first entry that matches text at offset at (0-based), or -1.
std::int32_t MatchSeparator(const SeparatorList& list, std::string_view text, std::size_t at);

// True when some "k" statement's pattern equals the word. The word is given
// in lower case unless keyword_case_sensetive is on.
bool IsKeyword(std::string_view comparedWord);

// Numbers of the statements, in compiled order, whose event type lets them
// answer a token of this type: the same type, "a", "l", "?", or a ":"-list
// holding the type.
const std::vector<std::int32_t>& CandidateStatements(const std::string& tokenType);

// How a candidate of a top-state list is tested after its nest pattern.
enum class TopTest : std::uint8_t {
  Always,   // type "a", or the token's type with an empty literal pattern
  Literal,  // the token's type (or a ":"-list) with a literal pattern
  General,  // everything else: the general match test
};

struct TopCandidate {
  std::int32_t statement = 0;
  TopTest test = TopTest::General;
  bool deepNest = false;  // the nest pattern must still be tested (not one level)
};

// The candidates, in compiled order, for a token of a built-in type while
// the top of the nest holds state `top`: CandidateStatements without those
// whose innermost nest state is neither "-" nor `top`. Null for other types.
const std::vector<TopCandidate>* CandidatesAtTop(const std::string& tokenType, std::int32_t top);

}  // namespace tralvex
