/*
 * Builds, per compiled schema, the lists of statements that may answer a token and keeps them in
 * the runtime caches until the schema's generation or statement count changes. Index groups
 * statements by event type. CandidateStatements merges a type's own list with the statements that
 * answer other types and remembers the result per type. TopListOf narrows that list for one
 * built-in token kind and top state and tags each candidate with its test. DispatchAtTop builds a
 * LiteralDispatch over the leading literal candidates.
 */
#include "engine/runtime/statement_index.h"

#include <string_view>

#include "common/letter_case.h"
#include "engine/runtime/runtime_caches.h"
#include "engine/runtime/token_case.h"

namespace tralvex {
namespace {

// Event types whose statements may answer tokens of other types.
bool AnswersOtherTypes(const std::string& eventType) {
  return eventType == "a" || eventType == "l" || eventType == "?" || (!eventType.empty() && eventType[0] == ':');
}

// Mixes the length, first byte and last byte, then masks to kRecentTypes - 1, so kRecentTypes must
// stay a power of two. For "w" (119) that is 1*7 + 119*3 + 119 = 483, and 483 & 63 = 35.
std::size_t RecentSlot(const std::string& type) {
  if (type.empty()) return 0;
  return (type.size() * 7 + static_cast<unsigned char>(type.front()) * 3 + static_cast<unsigned char>(type.back())) &
         (StatementIndex::kRecentTypes - 1);
}

// Distinct token types seen are few; the bound only guards against a caller
// that pushes events of ever new types.
constexpr std::size_t kMaxMergedTypes = 512;

StatementIndex& Index(const EngineState& s) {
  StatementIndex& index = CachesOf(s).statements;
  const CompiledSchema& schema = s.schema;
  if (index.schemaGeneration == schema.generation && index.statementCount == schema.statementCount())
    return index;
  // Resetting the whole index also drops the merged lists, the recent slots and the top lists with
  // their dispatch tables. Any pointer into them goes stale here, so TokenDispatch::Hold forgets
  // its spans on the same schema change.
  index = StatementIndex{};
  index.schemaGeneration = schema.generation;
  index.statementCount = schema.statementCount();
  // Statements are numbered from 1. Walking them in order leaves each byType list and others in
  // ascending order, which the merge in CandidateStatements relies on.
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const std::string& type = schema.statements[n].eventType;
    if (AnswersOtherTypes(type)) index.others.push_back(n);
    else index.byType[type].push_back(n);
  }
  return index;
}

TopTest TestFor(const EventStatement& e, std::string_view type) {
  if (e.eventType == "a") return TopTest::Always;  // "exc" tokens never get here
  // A ":"-list that reaches this test already holds the token's type, because CandidateStatements
  // filtered it. "l" and "?" statements, and those with patternIsV set, fall to the general test.
  if ((e.eventType == type || e.eventType[0] == ':') && !e.patternIsV)
    return e.pattern.empty() ? TopTest::Always : TopTest::Literal;
  return TopTest::General;
}

void BuildTopList(const EngineState& s, TopList& list, TokenKind kind, std::int32_t top) {
  const CompiledSchema& schema = s.schema;
  const std::string& type = TokenKindText(kind);
  for (std::int32_t n : CandidateStatements(s, type)) {
    const EventStatement& e = schema.statements[static_cast<std::size_t>(n)];
    if (e.eventType == "a" && kind == TokenKind::Failure) continue;
    // Any nest pattern other than exactly one level, including an empty one, is marked deep, and
    // FirstMatchFrom tests it with NestPatternMatches. A one-level pattern is settled by the check
    // below.
    const bool deep = e.nest.size() != 1;
    // The innermost state of the pattern faces the top of the nest.
    if (!e.nest.empty() && e.nest.back() != 1 && e.nest.back() != top) continue;
    list.candidates.push_back(TopCandidate{n, TestFor(e, type), deep});
  }
  list.built = true;
}

// Resizing moves TopList objects, but each candidates buffer moves with its vector and the
// dispatch sits behind a unique_ptr. Pointers to a list's candidate array or to its dispatch
// therefore hold until Index rebuilds.
TopList* TopListOf(const EngineState& s, TokenKind kind, std::int32_t top) {
  if (kind == TokenKind::Other || top < 0 || top > kMaxStates) return nullptr;
  std::vector<TopList>& lists = Index(s).atTop[static_cast<std::size_t>(kind)];
  if (static_cast<std::size_t>(top) >= lists.size()) lists.resize(static_cast<std::size_t>(top) + 1);
  TopList& list = lists[static_cast<std::size_t>(top)];
  if (!list.built) BuildTopList(s, list, kind, top);
  return &list;
}

// A candidate the table may stand for: its nest pattern is settled by the
// list and its pattern is compared as written.
bool Settles(const TopCandidate& candidate) { return !candidate.deepNest && candidate.test == TopTest::Literal; }

}  // namespace

void LiteralDispatch::Build(const CompiledSchema& schema, const std::vector<TopCandidate>& candidates,
                            bool caseSensitive) {
  built_ = true;
  caseSensitive_ = caseSensitive;
  // settled_ ends as the number of leading candidates the table answers for. FirstMatch resumes
  // its scan there when Answer gives kGoOn.
  settled_ = 0;
  while (settled_ < candidates.size() && Settles(candidates[settled_])) ++settled_;
  otherwise_ = kGoOn;
  const std::size_t literals = settled_;
  // Example: candidates 4 "if", 5 "(", 7 Always and 9 General give literals 2, otherwise_ 7 and
  // settled_ 3. The token "(" answers 5, "x" answers 7, and candidate 9 is never reached.
  if (settled_ < candidates.size() && !candidates[settled_].deepNest &&
      candidates[settled_].test == TopTest::Always)
    otherwise_ = candidates[settled_++].statement;
  const auto pattern = [&](std::size_t i) -> const std::string& {
    return schema.statements[static_cast<std::size_t>(candidates[i].statement)].pattern;
  };
  // A one-byte token is tested against every literal here, as the scan would.
  for (std::size_t b = 0; b < byByte_.size(); ++b) {
    const char character = static_cast<char>(b);
    const std::string_view token(&character, 1);
    byByte_[b] = otherwise_;
    for (std::size_t i = 0; i < literals; ++i) {
      if (caseSensitive ? pattern(i) == token : EqualIgnoringCase(pattern(i), token)) {
        byByte_[b] = candidates[i].statement;
        // Stopping at the first match keeps compiled order: of two literals equal to the byte, the
        // earlier statement answers.
        break;
      }
    }
  }
  // Texts compare without case exactly when their lower-case forms are equal.
  std::vector<std::pair<std::string, std::int32_t>> texts;
  // One-byte patterns also go into the map, but Answer never looks up a one-byte token there. Keys
  // are lower-cased exactly when Answer lower-cases the token.
  texts.reserve(literals);
  for (std::size_t i = 0; i < literals; ++i)
    texts.emplace_back(caseSensitive ? pattern(i) : LowerCase(pattern(i)), candidates[i].statement);
  longer_.Build(texts);
}


bool KindIsCaseSensitive(const Settings& settings, TokenKind kind) {
  switch (kind) {
    case TokenKind::Separator: return settings.separator_case_sensetive;
    case TokenKind::Keyword: return settings.keyword_case_sensetive;
    case TokenKind::Word: return settings.word_case_sensetive;
    case TokenKind::Identifier: return settings.p_id_is_case_sensetive;
    default: return true;
  }
}

const std::vector<TopCandidate>* CandidatesAtTop(const EngineState& s, const std::string& tokenType, std::int32_t top) {
  return CandidatesAtTop(s, TokenKindOf(tokenType), top);
}

const std::vector<TopCandidate>* CandidatesAtTop(const EngineState& s, TokenKind kind, std::int32_t top) {
  const TopList* list = TopListOf(s, kind, top);
  return list == nullptr ? nullptr : &list->candidates;
}

// Built on first request and rebuilt in place when the kind's case setting differs from the one it
// was built with. The returned pointer therefore always names the same object.
const LiteralDispatch* DispatchAtTop(const EngineState& s, TokenKind kind, std::int32_t top) {
  TopList* list = TopListOf(s, kind, top);
  if (list == nullptr || list->candidates.empty() || !Settles(list->candidates.front())) return nullptr;
  const bool caseSensitive = KindIsCaseSensitive(s.settings, kind);
  if (list->dispatch == nullptr) list->dispatch = std::make_unique<LiteralDispatch>();
  LiteralDispatch& dispatch = *list->dispatch;
  if (!dispatch.built() || dispatch.builtCaseSensitive() != caseSensitive)
    dispatch.Build(s.schema, list->candidates, caseSensitive);
  return &dispatch;
}

const std::vector<std::int32_t>& CandidateStatements(const EngineState& s, const std::string& tokenType) {
  StatementIndex& index = Index(s);
  StatementIndex::RecentType& recent = index.recent[RecentSlot(tokenType)];
  if (recent.candidates != nullptr && recent.type == tokenType) return *recent.candidates;
  recent.candidates = nullptr;
  recent.type = tokenType;
  if (auto found = index.merged.find(tokenType); found != index.merged.end()) {
    recent.candidates = &found->second;
    return found->second;
  }
  // Clearing merged frees every list the recent slots point to, so those pointers are emptied too.
  // Without a clear they stay valid, since unordered_map keeps element addresses across rehashing.
  if (index.merged.size() >= kMaxMergedTypes) {
    index.merged.clear();
    for (StatementIndex::RecentType& r : index.recent) r.candidates = nullptr;
  }

  static const std::vector<std::int32_t> kNone;
  auto exact = index.byType.find(tokenType);
  const std::vector<std::int32_t>& same = exact == index.byType.end() ? kNone : exact->second;
  const CompiledSchema& schema = s.schema;
  std::vector<std::int32_t> candidates;
  std::size_t i = 0;
  // Both lists hold ascending statement numbers, so this merge yields compiled order. Example:
  // byType holds 3 and 9, others hold 5 ("a") and 12 ("l"), and the result is 3, 5, 9, 12.
  for (std::int32_t n : index.others) {
    const std::string& type = schema.statements[n].eventType;
    if (type[0] == ':' && type.find(tokenType) == std::string::npos) continue;
    while (i < same.size() && same[i] < n) candidates.push_back(same[i++]);
    candidates.push_back(n);
  }
  candidates.insert(candidates.end(), same.begin() + static_cast<std::ptrdiff_t>(i), same.end());
  recent.candidates = &index.merged.emplace(tokenType, std::move(candidates)).first->second;
  return *recent.candidates;
}

}  // namespace tralvex
