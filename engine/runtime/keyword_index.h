#pragma once

// The keyword patterns of the "k" statements, for the per-token loop. The
// index is rebuilt only when the schema or the case setting changes, and
// every answer equals that of a scan over the statements.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/literal_map.h"

namespace tralvex {

// The literal keyword patterns (in lower case unless keyword_case_sensetive).
class KeywordSet {
 public:
  bool Contains(std::string_view word) const { return literals_.Find(word) != LiteralMap::kAbsent; }
  bool empty() const { return literals_.empty(); }
  void Build(const std::vector<std::pair<std::string, std::int32_t>>& keywords) { literals_.Build(keywords); }

 private:
  LiteralMap literals_;
};

// The literal keywords, and the statements whose patterns must be expanded
// at every use; kept in the store's runtime caches.
struct KeywordIndex {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  bool caseSensitive = false;
  KeywordSet literals;
  std::vector<std::int32_t> expanded;
};

// The set for the current schema and keyword_case_sensetive; valid until
// either changes.
const KeywordSet& CurrentKeywordSet(const EngineState& s);

// True when some "k" statement's pattern equals the word. The word is given
// in lower case unless keyword_case_sensetive is on.
bool IsKeyword(const EngineState& s, std::string_view comparedWord);
// True when some keyword pattern is expanded at every test.
bool KeywordsNeedExpansion(const EngineState& s);

}  // namespace tralvex
