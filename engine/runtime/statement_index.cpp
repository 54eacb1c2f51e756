#include <array>
#include <unordered_map>

#include "engine/runtime/schema_indexes.h"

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

}  // namespace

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
