#include <algorithm>

#include "common/letter_case.h"
#include "engine/core/step_gate.h"
#include "engine/runtime/schema_indexes.h"

namespace tralvex {
namespace {

// Literal keyword patterns, sorted for lookup, and the statements whose
// patterns must be expanded at every use.
struct KeywordIndex {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  bool caseSensitive = false;
  std::vector<std::string> literal;
  std::vector<std::int32_t> expanded;
};

const KeywordIndex& Keywords() {
  thread_local KeywordIndex index;
  const CompiledSchema& schema = State().schema;
  const bool caseSensitive = State().settings.keyword_case_sensetive;
  if (index.schemaGeneration == schema.generation && index.statementCount == schema.statementCount() &&
      index.caseSensitive == caseSensitive)
    return index;
  index = KeywordIndex{schema.generation, schema.statementCount(), caseSensitive, {}, {}};
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const EventStatement& e = schema.statements[n];
    if (e.eventType != "k") continue;
    if (e.patternIsV) index.expanded.push_back(n);
    else index.literal.push_back(caseSensitive ? e.pattern : LowerCase(e.pattern));
  }
  std::sort(index.literal.begin(), index.literal.end());
  return index;
}

}  // namespace

bool IsKeyword(std::string_view comparedWord) {
  const KeywordIndex& index = Keywords();
  if (std::binary_search(index.literal.begin(), index.literal.end(), comparedWord)) return true;
  std::string buffer;
  for (std::int32_t n : index.expanded) {
    Yield();
    const std::string& pattern = PatternOf(State().schema.statements[n], buffer);
    if (index.caseSensitive ? pattern == comparedWord : LowerCase(pattern) == comparedWord) return true;
  }
  return false;
}

}  // namespace tralvex
