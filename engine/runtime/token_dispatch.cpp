/*
 * Caches a CandidateSpan per token kind and top state, built from StatementIndex's top lists and
 * dispatch tables, so the per-token path reaches its candidates by a vector index. SpanOf trusts
 * any span marked known. Hold must therefore run first whenever the schema, the decoded rows or a
 * case setting may have changed. FirstMatch tries the span's always statement, then its table,
 * then FirstMatchFrom over the rest in order.
 */
#include "engine/runtime/token_dispatch.h"

namespace tralvex {

KindCases KindCasesOf(const Settings& settings) {
  KindCases cases{};
  // Each index up to kBuiltInTokenKinds is cast to a TokenKind and asked; a kind without its own
  // setting comes out true.
  for (std::size_t k = 0; k < cases.size(); ++k) cases[k] = KindIsCaseSensitive(settings, static_cast<TokenKind>(k));
  return cases;
}

void TokenDispatch::Hold(const EngineState& s, const DecodedRows& rows, const KindCases& cases) {
  if (schemaGeneration_ == s.schema.generation && statementCount_ == s.schema.statementCount() &&
      rowsStamp_ == rows.stamp() && cases_ == cases)
    return;
  schemaGeneration_ = s.schema.generation;
  statementCount_ = s.schema.statementCount();
  rowsStamp_ = rows.stamp();
  cases_ = cases;
  // The spans point into lists and tables that Index and DispatchAtTop rebuild on these changes,
  // so all of them are dropped rather than checked one by one.
  for (auto& spans : spans_) spans.clear();
}

const CandidateSpan* TokenDispatch::SpanOf(const EngineState& s, DecodedRows& rows, TokenKind kind) {
  const std::int32_t top = s.nest.top();
  if (kind != TokenKind::Other && top >= 0) {
    const std::vector<CandidateSpan>& spans = spans_[static_cast<std::size_t>(kind)];
    const auto at = static_cast<std::size_t>(top);
    if (at < spans.size() && spans[at].known) return &spans[at];
  }
  return FindSpan(s, rows, kind, top);
}

const CandidateSpan* TokenDispatch::FindSpan(const EngineState& s, DecodedRows& rows, TokenKind kind,
                                             std::int32_t top) {
  if (kind == TokenKind::Other || top < 0 || top > kMaxStates) return nullptr;
  std::vector<CandidateSpan>& spans = spans_[static_cast<std::size_t>(kind)];
  if (static_cast<std::size_t>(top) >= spans.size()) spans.resize(static_cast<std::size_t>(top) + 1);
  CandidateSpan& span = spans[static_cast<std::size_t>(top)];
  if (span.known) return &span;
  const std::vector<TopCandidate>* list = CandidatesAtTop(s, kind, top);
  if (list == nullptr) return nullptr;
  span = CandidateSpan{list->data(), list->size(), true, -1, DispatchAtTop(s, kind, top)};
  // A first candidate tested by type alone settles every token, so FirstMatch never consults the
  // table for this span.
  if (!list->empty() && list->front().test == TopTest::Always && !list->front().deepNest)
    span.always = list->front().statement;
  // Recognition reads the rows of the statements it may take.
  for (const TopCandidate& candidate : *list) rows.DecodeStatement(s, candidate.statement);
  return &span;
}

std::int32_t FirstMatchFrom(const EngineState& s, const CandidateSpan& span, std::size_t from, bool caseSensitive,
                            std::string_view token) {
  const auto& statements = s.schema.statements;
  for (std::size_t i = from; i < span.count; ++i) {
    const TopCandidate& candidate = span.first[i];
    const EventStatement& e = statements[static_cast<std::size_t>(candidate.statement)];
    if (candidate.deepNest && !NestPatternMatches(s.nest, e.nest)) continue;
    switch (candidate.test) {
      case TopTest::Always:
        return candidate.statement;
      case TopTest::Literal:
        if (LiteralAnswers(e, token, caseSensitive)) return candidate.statement;
        break;
      case TopTest::General:
        // A general candidate may or may not answer, and no later candidate can be taken before it
        // is decided, so the scan stops and leaves the token to the general routine.
        return -1;
    }
  }
  return -1;
}

}  // namespace tralvex
