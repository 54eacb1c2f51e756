/*
 * Keeps a cached index of the schema's keyword statements (event type "k"), rebuilt only when the
 * schema generation, the statement count or the keyword case setting changes. Literal patterns go
 * into a set, lowered when keywords are case-insensitive; statements whose pattern is flagged
 * patternIsV are kept as numbers and their patterns resolved and compared one by one at each
 * lookup.
 */
#include "engine/runtime/keyword_index.h"

#include "common/letter_case.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/runtime_caches.h"
#include "engine/runtime/separator_index.h"

namespace tralvex {
namespace {

const KeywordIndex& Keywords(const EngineState& s) {
  KeywordIndex& index = CachesOf(s).keywords;
  const CompiledSchema& schema = s.schema;
  const bool caseSensitive = s.settings.keyword_case_sensetive;
  // All three must match the cached values; a change to any one of them rebuilds the whole index.
  if (index.schemaGeneration == schema.generation && index.statementCount == schema.statementCount() &&
      index.caseSensitive == caseSensitive)
    return index;
  index.schemaGeneration = schema.generation;
  index.statementCount = schema.statementCount();
  index.caseSensitive = caseSensitive;
  index.expanded.clear();
  std::vector<std::pair<std::string, std::int32_t>> literals;
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const EventStatement& e = schema.statements[n];
    if (e.eventType != "k") continue;
    // Only the statement number is kept, because its pattern is resolved afresh at each lookup.
    if (e.patternIsV) index.expanded.push_back(n);
    else literals.emplace_back(caseSensitive ? e.pattern : LowerCase(e.pattern), n);
  }
  index.literals.Build(literals);
  return index;
}

}  // namespace

const KeywordSet& CurrentKeywordSet(const EngineState& s) { return Keywords(s).literals; }

bool KeywordsNeedExpansion(const EngineState& s) { return !Keywords(s).expanded.empty(); }

// Only the patterns are lowered, so with case-insensitive keywords comparedWord must already be
// lower case to match.
bool IsKeyword(const EngineState& s, std::string_view comparedWord) {
  const KeywordIndex& index = Keywords(s);
  if (index.literals.Contains(comparedWord)) return true;
  std::string buffer;
  for (std::int32_t n : index.expanded) {
    Yield();
    const std::string& pattern = PatternOf(s.schema.statements[n], buffer);
    if (index.caseSensitive ? pattern == comparedWord : LowerCase(pattern) == comparedWord) return true;
  }
  return false;
}

}  // namespace tralvex
