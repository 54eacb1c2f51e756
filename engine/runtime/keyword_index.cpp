#include "engine/runtime/keyword_index.h"

#include <bit>
#include <utility>

#include "common/letter_case.h"
#include "engine/base/engine_state.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/separator_index.h"

namespace tralvex {

void KeywordSet::Reset(std::size_t literals) {
  slots_.assign(std::bit_ceil(4 * literals + 4), std::string());
  emptyPattern_ = false;
}

void KeywordSet::Insert(std::string keyword) {
  if (keyword.empty()) {
    emptyPattern_ = true;
    return;
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Slot(keyword) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == keyword) return;
    if (slots_[i].empty()) {
      slots_[i] = std::move(keyword);
      return;
    }
  }
}

namespace {

// The literal keywords, and the statements whose patterns must be expanded
// at every use.
struct KeywordIndex {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  bool caseSensitive = false;
  KeywordSet literals;
  std::vector<std::int32_t> expanded;
};

const KeywordIndex& Keywords() {
  thread_local KeywordIndex index;
  const CompiledSchema& schema = State().schema;
  const bool caseSensitive = State().settings.keyword_case_sensetive;
  if (index.schemaGeneration == schema.generation && index.statementCount == schema.statementCount() &&
      index.caseSensitive == caseSensitive)
    return index;
  index.schemaGeneration = schema.generation;
  index.statementCount = schema.statementCount();
  index.caseSensitive = caseSensitive;
  index.expanded.clear();
  std::size_t literals = 0;
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const EventStatement& e = schema.statements[n];
    if (e.eventType == "k" && !e.patternIsV) ++literals;
  }
  index.literals.Reset(literals);
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const EventStatement& e = schema.statements[n];
    if (e.eventType != "k") continue;
    if (e.patternIsV) index.expanded.push_back(n);
    else index.literals.Insert(caseSensitive ? e.pattern : LowerCase(e.pattern));
  }
  return index;
}

}  // namespace

const KeywordSet& CurrentKeywordSet() { return Keywords().literals; }

bool KeywordsNeedExpansion() { return !Keywords().expanded.empty(); }

bool IsKeyword(std::string_view comparedWord) {
  const KeywordIndex& index = Keywords();
  if (index.literals.Contains(comparedWord)) return true;
  std::string buffer;
  for (std::int32_t n : index.expanded) {
    Yield();
    const std::string& pattern = PatternOf(State().schema.statements[n], buffer);
    if (index.caseSensitive ? pattern == comparedWord : LowerCase(pattern) == comparedWord) return true;
  }
  return false;
}

}  // namespace tralvex
