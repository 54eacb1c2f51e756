#pragma once

// The statements that may answer a token, by token type and top of the nest,
// for the per-token loop. The lists are rebuilt only when the schema
// changes, and every answer equals that of a scan over the statements in
// compiled order.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/literal_map.h"
#include "engine/runtime/token_case.h"
#include "engine/runtime/token_kind.h"

namespace tralvex {

// Numbers of the statements, in compiled order, whose event type lets them
// answer a token of this type: the same type, "a", "l", "?", or a ":"-list
// holding the type.
const std::vector<std::int32_t>& CandidateStatements(const EngineState& s, const std::string& tokenType);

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

// The literal test of a candidate, shared by the general and the fast path:
// the pattern equals the token, with or without case as the settings say.
inline bool LiteralAnswers(const EventStatement& e, std::string_view token, bool caseSensitive) {
  return caseSensitive ? e.pattern == token : EqualIgnoringCase(e.pattern, token);
}

// One look-up instead of a compare per statement: the first of a top list's
// leading literal candidates (one-level nest patterns, literal patterns)
// whose pattern equals the token, found by the token's text.
class LiteralDispatch {
 public:
  // The answer when the table does not settle the token: go on testing the
  // candidates from settled() on.
  static constexpr std::int32_t kGoOn = -1;

  // The statement that answers the token, or kGoOn. `lowered` is a buffer
  // for the token in lower case.
  std::int32_t Answer(std::string_view token, std::string& lowered) const {
    if (token.size() == 1) return byByte_[static_cast<unsigned char>(token[0])];
    std::int32_t found = LiteralMap::kAbsent;
    if (caseSensitive_) {
      found = longer_.Find(token);
    } else {
      LowerInto(token, lowered);
      found = longer_.Find(lowered);
    }
    return found != LiteralMap::kAbsent ? found : otherwise_;
  }
  // The candidates the table stands for: [0, settled()).
  std::size_t settled() const { return settled_; }

  // Built for the candidates of a list and the case rule of their token kind.
  void Build(const CompiledSchema& schema, const std::vector<TopCandidate>& candidates, bool caseSensitive);
  bool built() const { return built_; }
  bool builtCaseSensitive() const { return caseSensitive_; }

 private:
  bool built_ = false;
  bool caseSensitive_ = true;
  std::size_t settled_ = 0;
  std::int32_t otherwise_ = kGoOn;         // no literal matched: an "always" candidate after them, or kGoOn
  std::array<std::int32_t, 256> byByte_{};  // one-byte tokens, answered in full
  LiteralMap longer_;                      // longer tokens (keys in lower case unless caseSensitive_)
};

// Per built-in kind and top state, the candidates that a one-level nest
// pattern does not already rule out, and their dispatch table.
struct TopList {
  bool built = false;
  std::vector<TopCandidate> candidates;
  // Built when the first candidate is a literal one; held apart, so that it
  // stays put when the lists of other states are added.
  std::unique_ptr<LiteralDispatch> dispatch;
};

// The candidate lists kept in the store's runtime caches, for one schema.
struct StatementIndex {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  std::unordered_map<std::string, std::vector<std::int32_t>> byType;
  std::vector<std::int32_t> others;  // statements that may answer tokens of other types
  std::unordered_map<std::string, std::vector<std::int32_t>> merged;
  // Recently asked types and their lists in merged; the per-token question
  // is answered from here without hashing the type.
  struct RecentType {
    std::string type;
    const std::vector<std::int32_t>* candidates = nullptr;
  };
  static constexpr std::size_t kRecentTypes = 64;
  std::array<RecentType, kRecentTypes> recent;
  std::array<std::vector<TopList>, kBuiltInTokenKinds> atTop;
};

// The candidates, in compiled order, for a token of a built-in type while
// the top of the nest holds state `top`: CandidateStatements without those
// whose innermost nest state is neither "-" nor `top`. Null for other types.
const std::vector<TopCandidate>* CandidatesAtTop(const EngineState& s, const std::string& tokenType, std::int32_t top);
// The same for a token kind (null for TokenKind::Other).
const std::vector<TopCandidate>* CandidatesAtTop(const EngineState& s, TokenKind kind, std::int32_t top);
// The dispatch table of those candidates under the current case setting of
// the kind; null when the first candidate is no literal one (the table would
// settle nothing).
const LiteralDispatch* DispatchAtTop(const EngineState& s, TokenKind kind, std::int32_t top);

// Whether tokens of the kind are compared with patterns exactly.
bool KindIsCaseSensitive(const Settings& settings, TokenKind kind);

}  // namespace tralvex
