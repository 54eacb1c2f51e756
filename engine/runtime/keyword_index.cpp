#include "engine/runtime/keyword_index.h"

#include <algorithm>
#include <bit>

#include "common/letter_case.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/separator_index.h"

namespace tralvex {
namespace {

// Literal keyword patterns in an open-addressing hash set, and the
// statements whose patterns must be expanded at every use. Most words are
// no keyword: the set of keyword lengths turns most of them away at once,
// the rest take one probe.
struct KeywordIndex {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  bool caseSensitive = false;
  std::vector<std::string> slots;  // size a power of two; "" marks a free slot
  bool emptyPattern = false;       // "" cannot sit in a slot
  std::uint64_t lengths = 0;       // bit n: some keyword has length n (63: 63 or more)
  std::vector<std::int32_t> expanded;
};

constexpr std::size_t kLongLength = 63;

std::uint64_t LengthBit(std::size_t length) { return std::uint64_t{1} << std::min(length, kLongLength); }

std::size_t Hash(std::string_view word) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : word) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

void Insert(KeywordIndex& index, std::string keyword) {
  if (keyword.empty()) {
    index.emptyPattern = true;
    return;
  }
  index.lengths |= LengthBit(keyword.size());
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t i = Hash(keyword) & mask;; i = (i + 1) & mask) {
    if (index.slots[i] == keyword) return;
    if (index.slots[i].empty()) {
      index.slots[i] = std::move(keyword);
      return;
    }
  }
}

bool Contains(const KeywordIndex& index, std::string_view word) {
  if (word.empty()) return index.emptyPattern;
  if ((index.lengths & LengthBit(word.size())) == 0) return false;
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t i = Hash(word) & mask;; i = (i + 1) & mask) {
    if (index.slots[i].empty()) return false;
    if (index.slots[i] == word) return true;
  }
}

const KeywordIndex& Keywords() {
  thread_local KeywordIndex index;
  const CompiledSchema& schema = State().schema;
  const bool caseSensitive = State().settings.keyword_case_sensetive;
  if (index.schemaGeneration == schema.generation && index.statementCount == schema.statementCount() &&
      index.caseSensitive == caseSensitive)
    return index;
  index = KeywordIndex{schema.generation, schema.statementCount(), caseSensitive, {}, false, 0, {}};
  std::size_t literals = 0;
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const EventStatement& e = schema.statements[n];
    if (e.eventType == "k" && !e.patternIsV) ++literals;
  }
  // At most half full, so that every probe sequence meets a free slot soon.
  index.slots.resize(std::bit_ceil(2 * literals + 2));
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const EventStatement& e = schema.statements[n];
    if (e.eventType != "k") continue;
    if (e.patternIsV) index.expanded.push_back(n);
    else Insert(index, caseSensitive ? e.pattern : LowerCase(e.pattern));
  }
  return index;
}

}  // namespace

bool KeywordsNeedExpansion() { return !Keywords().expanded.empty(); }

bool IsKeyword(std::string_view comparedWord) {
  const KeywordIndex& index = Keywords();
  if (Contains(index, comparedWord)) return true;
  std::string buffer;
  for (std::int32_t n : index.expanded) {
    Yield();
    const std::string& pattern = PatternOf(State().schema.statements[n], buffer);
    if (index.caseSensitive ? pattern == comparedWord : LowerCase(pattern) == comparedWord) return true;
  }
  return false;
}

}  // namespace tralvex
