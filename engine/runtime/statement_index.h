#pragma once

// The statements that may answer a token, by token type and top of the nest,
// for the per-token loop. The lists are rebuilt only when the schema
// changes, and every answer equals that of a scan over the statements in
// compiled order.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/token_kind.h"

namespace tralvex {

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
// The same for a token kind (null for TokenKind::Other).
const std::vector<TopCandidate>* CandidatesAtTop(TokenKind kind, std::int32_t top);

}  // namespace tralvex
