#pragma once

// One dispatch per token for the per-token path: per token kind and top
// state, the candidate statements with the table that answers for their
// leading literals and the statement that answers every token. The spans
// are kept in the store's runtime caches until the schema, the alphabet or
// a case setting they depend on changes; every answer equals that of
// recognition's scan over the statements in compiled order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/decoded_rows.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/statement_index.h"
#include "engine/runtime/token_case.h"
#include "engine/runtime/token_kind.h"

namespace tralvex {

// The candidates for one token kind in one top state.
struct CandidateSpan {
  const TopCandidate* first = nullptr;
  std::size_t count = 0;
  bool known = false;
  // The statement that answers every token of the kind (the first
  // candidate, tested by type alone), else -1.
  std::int32_t always = -1;
  // The table that answers for the leading literal candidates, or null.
  const LiteralDispatch* dispatch = nullptr;
  std::uint64_t nest = 0;  // for a copy kept by the caller: the nest generation it was found for
};

// The case rule of each token kind as the settings have it.
using KindCases = std::array<bool, kBuiltInTokenKinds + 1>;
KindCases KindCasesOf(const Settings& settings);

class TokenDispatch {
 public:
  // Keeps the spans while they hold for the schema, the decoded rows and the
  // case rules; forgets them otherwise.
  void Hold(const EngineState& s, const DecodedRows& rows, const KindCases& cases);
  // The candidates for a kind in the current top state, their statements'
  // rows decoded; null when only the general routine can tell. A state
  // shift asks again, so a span once found is a few loads away.
  const CandidateSpan* SpanOf(const EngineState& s, DecodedRows& rows, TokenKind kind);

 private:
  // A span not found before.
  [[gnu::noinline]] const CandidateSpan* FindSpan(const EngineState& s, DecodedRows& rows, TokenKind kind,
                                                  std::int32_t top);

  std::uint64_t schemaGeneration_ = 0;
  std::int32_t statementCount_ = -1;
  std::uint64_t rowsStamp_ = 0;
  KindCases cases_{};
  std::array<std::vector<CandidateSpan>, kBuiltInTokenKinds> spans_;
};

// The candidates of the span from `from` on, tested one by one.
std::int32_t FirstMatchFrom(const EngineState& s, const CandidateSpan& span, std::size_t from, bool caseSensitive,
                            std::string_view token);

// The first statement of the span that answers the token, as recognition
// finds it; -1 when only the general routine can tell (or reports the token
// as unrecognised). `lowered` is a buffer for the token in lower case.
[[gnu::always_inline]] inline std::int32_t FirstMatch(const EngineState& s, const CandidateSpan& span,
                                                      bool caseSensitive, std::string_view token,
                                                      std::string& lowered) {
  if (span.always >= 0) return span.always;
  std::size_t from = 0;
  if (span.dispatch != nullptr) {
    const std::int32_t answer = span.dispatch->Answer(token, lowered);
    if (answer != LiteralDispatch::kGoOn) return answer;
    from = span.dispatch->settled();
  }
  return FirstMatchFrom(s, span, from, caseSensitive, token);
}

}  // namespace tralvex
