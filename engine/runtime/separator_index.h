#pragma once

// The separators active for the current nest, indexed by first byte for the
// per-character loop. The list is rebuilt only when what it depends on
// changes, and every answer equals that of a scan over the statements in
// compiled order.

#include <array>
#include <map>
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

// The "s" statements that may contribute a separator; depends on the schema only.
struct SeparatorSources {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  std::vector<std::int32_t> statements;
  bool anyExpanded = false;
  // Longest nest pattern that activity may depend on: scope "l" only, or
  // every scope but "g" (when separators are not global).
  std::size_t deepestLocal = 0;
  std::size_t deepestNonGlobal = 0;
};

// Everything the active list depends on besides expanded patterns.
struct ActiveKey {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  bool global = false;
  bool caseSensitive = false;
  std::vector<std::int32_t> nestTop;  // the top levels that nest patterns can see
  std::size_t visibleDepth = 0;
};

// The lists kept in the store's runtime caches: one per visible top of the
// nest, so that a schema that moves between a few states builds each state's
// list once.
struct SeparatorCache {
  SeparatorSources sources;
  ActiveKey built;  // the key of *current
  const SeparatorList* current = nullptr;
  SeparatorList scratch;  // expanded patterns, and the general path: never reused
  ActiveKey mapBase;      // schema and settings of the lists in byTop
  std::map<std::vector<std::int32_t>, SeparatorList> byTop;
  // The lists of byTop whose key is one top state (slot state + 1) or the
  // empty nest (slot 0), reached without a key or a map look-up.
  std::vector<const SeparatorList*> byTopState;
  // For mapBase's schema and settings no pattern is expanded and at most
  // one level is ever visible, so the top state alone finds the list.
  bool topStateDecides = false;
  std::size_t visibleLevels = 0;  // then: 0 (one list for every nest) or 1
  std::uint64_t epoch = NewStamp();  // new whenever the lists in byTop are dropped
};

// The list for the current schema, nest and settings.
const SeparatorList& ActiveSeparators(const EngineState& s);
// While the current nest's list is the one kept for its top state alone, a
// value that stays the same as long as the lists kept per top state do (a
// list handed out for a top state then stays valid and right for that state);
// 0 otherwise.
std::uint64_t TopStateListsEpoch(const EngineState& s);
// Index of the first entry that matches text at offset at (0-based), or -1.
std::int32_t MatchSeparator(const SeparatorList& list, std::string_view text, std::size_t at);
// True when some separator pattern is expanded at every use, so that no
// list is kept from one call to the next.
bool SeparatorsNeedExpansion(const EngineState& s);

}  // namespace tralvex
