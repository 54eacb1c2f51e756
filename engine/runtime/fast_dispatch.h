#pragma once

// The dispatch of the per-token fast loop: the first statement that answers
// the current token in the top state, found as proc_Instruction finds it,
// through the token dispatch's candidate spans, kept here until the nest
// changes. Runs per token: inlined into the loop.

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/engine_state.h"
#include "engine/runtime/decoded_rows.h"
#include "engine/runtime/fast_scan.h"
#include "engine/runtime/token_dispatch.h"
#include "engine/runtime/token_kind.h"

namespace tralvex {

class FastDispatch {
 public:
  explicit FastDispatch(EngineState& s) : s_(s) {}

  // After the general routines or the host ran: the case rules and the
  // dispatch tables are read again, the spans looked up again.
  void Refresh(DecodedRows& rows);

  // The first statement that answers the token; -1 when only the general
  // routine can tell.
  [[gnu::always_inline]] std::int32_t FirstMatch(const FastToken& token) {
    return FirstMatchOf(token.kind(), token.Text());
  }
  [[gnu::always_inline]] std::int32_t FirstMatchOf(TokenKind kind, std::string_view text) {
    if (kind == TokenKind::Other) return -1;
    const CandidateSpan* span = SpanAtTop(kind);
    if (span == nullptr) return -1;
    return tralvex::FirstMatch(s_, *span, cases_[static_cast<std::size_t>(kind)], text, lowered_);
  }

 private:
  // The candidates for the kind in the current top state, kept until the
  // nest changes; null when only the general routine can tell.
  [[gnu::always_inline]] const CandidateSpan* SpanAtTop(TokenKind kind) {
    CandidateSpan& span = atTop_[static_cast<std::size_t>(kind)];
    if (!span.known || span.nest != s_.nest.generation) return FindSpan(kind);
    return &span;
  }
  const CandidateSpan* FindSpan(TokenKind kind) {
    const CandidateSpan* found = dispatch_->SpanOf(s_, *rows_, kind);
    if (found == nullptr) return nullptr;
    CandidateSpan& span = atTop_[static_cast<std::size_t>(kind)];
    span = *found;
    span.nest = s_.nest.generation;
    return &span;
  }

  EngineState& s_;
  DecodedRows* rows_ = nullptr;
  TokenDispatch* dispatch_ = nullptr;
  KindCases cases_{};
  // The candidate spans of the top state, each for the nest generation it holds.
  std::array<CandidateSpan, kBuiltInTokenKinds> atTop_{};
  std::string lowered_;
};

}  // namespace tralvex
