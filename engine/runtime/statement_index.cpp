#include "engine/runtime/statement_index.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "engine/base/engine_state.h"

namespace tralvex {
namespace {

// Event types whose statements may answer tokens of other types.
bool AnswersOtherTypes(const std::string& eventType) {
  return eventType == "a" || eventType == "l" || eventType == "?" || (!eventType.empty() && eventType[0] == ':');
}

// A recently asked type and its list in merged; the per-token question is
// answered from here without hashing the type.
struct RecentType {
  std::string type;
  const std::vector<std::int32_t>* candidates = nullptr;
};
constexpr std::size_t kRecentTypes = 64;

std::size_t RecentSlot(const std::string& type) {
  if (type.empty()) return 0;
  return (type.size() * 7 + static_cast<unsigned char>(type.front()) * 3 + static_cast<unsigned char>(type.back())) &
         (kRecentTypes - 1);
}

struct StatementIndex {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  std::unordered_map<std::string, std::vector<std::int32_t>> byType;
  std::vector<std::int32_t> others;  // statements for which AnswersOtherTypes holds
  std::unordered_map<std::string, std::vector<std::int32_t>> merged;
  std::array<RecentType, kRecentTypes> recent;
};

// Distinct token types seen are few; the bound only guards against a caller
// that pushes events of ever new types.
constexpr std::size_t kMaxMergedTypes = 512;

StatementIndex& Index() {
  thread_local StatementIndex index;
  const CompiledSchema& schema = State().schema;
  if (index.schemaGeneration == schema.generation && index.statementCount == schema.statementCount())
    return index;
  index = StatementIndex{};
  index.schemaGeneration = schema.generation;
  index.statementCount = schema.statementCount();
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const std::string& type = schema.statements[n].eventType;
    if (AnswersOtherTypes(type)) index.others.push_back(n);
    else index.byType[type].push_back(n);
  }
  return index;
}

struct TopList {
  bool built = false;
  std::vector<TopCandidate> candidates;
};

// Per built-in type and top state, the candidates that a one-level nest
// pattern does not already rule out.
struct TopIndex {
  std::uint64_t schemaGeneration = 0;
  std::int32_t statementCount = -1;
  std::array<std::vector<TopList>, kBuiltInTokenKinds> byType;
};

TopTest TestFor(const EventStatement& e, std::string_view type) {
  if (e.eventType == "a") return TopTest::Always;  // "exc" tokens never get here
  if ((e.eventType == type || e.eventType[0] == ':') && !e.patternIsV)
    return e.pattern.empty() ? TopTest::Always : TopTest::Literal;
  return TopTest::General;
}

void BuildTopList(TopList& list, TokenKind kind, std::int32_t top) {
  const CompiledSchema& schema = State().schema;
  const std::string& type = TokenKindText(kind);
  for (std::int32_t n : CandidateStatements(type)) {
    const EventStatement& e = schema.statements[static_cast<std::size_t>(n)];
    if (e.eventType == "a" && kind == TokenKind::Failure) continue;
    const bool deep = e.nest.size() != 1;
    // The innermost state of the pattern faces the top of the nest.
    if (!e.nest.empty() && e.nest.back() != 1 && e.nest.back() != top) continue;
    list.candidates.push_back(TopCandidate{n, TestFor(e, type), deep});
  }
  list.built = true;
}

}  // namespace

const std::vector<TopCandidate>* CandidatesAtTop(const std::string& tokenType, std::int32_t top) {
  return CandidatesAtTop(TokenKindOf(tokenType), top);
}

const std::vector<TopCandidate>* CandidatesAtTop(TokenKind kind, std::int32_t top) {
  if (kind == TokenKind::Other || top < 0 || top > kMaxStates) return nullptr;
  thread_local TopIndex index;
  const CompiledSchema& schema = State().schema;
  if (index.schemaGeneration != schema.generation || index.statementCount != schema.statementCount()) {
    index = TopIndex{};
    index.schemaGeneration = schema.generation;
    index.statementCount = schema.statementCount();
  }
  std::vector<TopList>& lists = index.byType[static_cast<std::size_t>(kind)];
  if (static_cast<std::size_t>(top) >= lists.size()) lists.resize(static_cast<std::size_t>(top) + 1);
  TopList& list = lists[static_cast<std::size_t>(top)];
  if (!list.built) BuildTopList(list, kind, top);
  return &list.candidates;
}

const std::vector<std::int32_t>& CandidateStatements(const std::string& tokenType) {
  StatementIndex& index = Index();
  RecentType& recent = index.recent[RecentSlot(tokenType)];
  if (recent.candidates != nullptr && recent.type == tokenType) return *recent.candidates;
  recent.candidates = nullptr;
  recent.type = tokenType;
  if (auto found = index.merged.find(tokenType); found != index.merged.end()) {
    recent.candidates = &found->second;
    return found->second;
  }
  if (index.merged.size() >= kMaxMergedTypes) {
    index.merged.clear();
    for (RecentType& r : index.recent) r.candidates = nullptr;
  }

  static const std::vector<std::int32_t> kNone;
  auto exact = index.byType.find(tokenType);
  const std::vector<std::int32_t>& same = exact == index.byType.end() ? kNone : exact->second;
  const CompiledSchema& schema = State().schema;
  std::vector<std::int32_t> candidates;
  std::size_t i = 0;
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
