#include "engine/runtime/separator_index.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "common/letter_case.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/escape_expansion.h"
#include "engine/runtime/runtime_caches.h"
#include "engine/runtime/token_case.h"

namespace tralvex {
namespace {

// Distinct nest tops are few; the bound keeps a schema that wanders through
// many states from holding lists for all of them.
constexpr std::size_t kMaxCachedTops = 256;

const SeparatorSources& Sources(SeparatorSources& sources, const CompiledSchema& schema) {
  if (sources.schemaGeneration == schema.generation && sources.statementCount == schema.statementCount())
    return sources;
  sources = SeparatorSources{};
  sources.schemaGeneration = schema.generation;
  sources.statementCount = schema.statementCount();
  for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
    const EventStatement& e = schema.statements[n];
    if (e.pattern.empty() || e.eventType != "s") continue;
    sources.statements.push_back(n);
    sources.anyExpanded = sources.anyExpanded || e.patternIsV;
    if (e.scope == "g") continue;
    sources.deepestNonGlobal = std::max(sources.deepestNonGlobal, e.nest.size());
    if (e.scope == "l") sources.deepestLocal = std::max(sources.deepestLocal, e.nest.size());
  }
  return sources;
}

std::size_t VisibleDepth(const EngineState& s, const SeparatorSources& sources, bool global) {
  const std::size_t deepest = global ? sources.deepestLocal : sources.deepestNonGlobal;
  return std::min(static_cast<std::size_t>(std::max(s.nest.depth, 0)), deepest);
}

// The visible top levels of the nest, as a range of its levels.
std::pair<const std::int32_t*, const std::int32_t*> NestTop(const EngineState& s, std::size_t visibleDepth) {
  const std::int32_t* top = s.nest.levels.data() + static_cast<std::size_t>(std::max(s.nest.depth, 0)) + 1;
  return {top - visibleDepth, top};
}

void FillKey(const EngineState& s, const SeparatorSources& sources, ActiveKey& key) {
  key.schemaGeneration = sources.schemaGeneration;
  key.statementCount = sources.statementCount;
  key.global = s.settings.separators_are_global;
  key.caseSensitive = s.settings.separator_case_sensetive;
  key.visibleDepth = VisibleDepth(s, sources, key.global);
  const auto [from, to] = NestTop(s, key.visibleDepth);
  key.nestTop.assign(from, to);
}

// Compares in place, so that the check made on every token allocates nothing.
bool KeyHolds(const EngineState& s, const SeparatorSources& sources, const ActiveKey& key) {
  if (key.schemaGeneration != sources.schemaGeneration || key.statementCount != sources.statementCount ||
      key.global != s.settings.separators_are_global || key.caseSensitive != s.settings.separator_case_sensetive)
    return false;
  if (key.visibleDepth != VisibleDepth(s, sources, key.global)) return false;
  const auto [from, to] = NestTop(s, key.visibleDepth);
  return std::equal(from, to, key.nestTop.begin(), key.nestTop.end());
}

// The lists in byTop were built for this schema and these settings.
bool MapBaseHolds(const EngineState& s, const SeparatorSources& sources, const ActiveKey& base) {
  return base.schemaGeneration == sources.schemaGeneration && base.statementCount == sources.statementCount &&
         base.global == s.settings.separators_are_global && base.caseSensitive == s.settings.separator_case_sensetive;
}

// The byTopState slot of a visible nest of `depth` levels with `top` on
// top: 0 for none, the state + 1 for one level, -1 for deeper nests.
std::int64_t TopStateSlot(std::size_t depth, std::int32_t top) {
  if (depth == 0) return 0;
  if (depth > 1 || top < 0 || top > kMaxStates) return -1;
  return std::int64_t{top} + 1;
}

// The list kept in a byTopState slot, or null.
const SeparatorList* ListInSlot(const SeparatorCache& cache, std::int64_t slot) {
  const auto at = static_cast<std::size_t>(slot);
  return slot >= 0 && at < cache.byTopState.size() ? cache.byTopState[at] : nullptr;
}

bool IsActive(const EngineState& s, const EventStatement& e) {
  if (e.scope == "g") return true;
  if (e.scope != "l" && s.settings.separators_are_global) return true;
  return NestPatternMatches(s.nest, e.nest);
}

void AddToBuckets(SeparatorList& list, std::uint16_t index) {
  const auto first = static_cast<unsigned char>(list.entries[index].text[0]);
  if (list.caseSensitive) {
    list.byFirstByte[first].push_back(index);
    return;
  }
  // A lowered text starting with ASCII came from that letter in either case;
  // any byte from 0x80 up may start a sequence that lowers to anything.
  if (first < 0x80) {
    list.byFirstByte[first].push_back(index);
    if (first >= 'a' && first <= 'z') list.byFirstByte[first - 32].push_back(index);
  }
  for (int b = 0x80; b < 0x100; ++b) list.byFirstByte[b].push_back(index);
}

void Rebuild(const EngineState& s, SeparatorList& list, const SeparatorSources& sources) {
  const CompiledSchema& schema = s.schema;
  list.entries.clear();
  for (auto& bucket : list.byFirstByte) bucket.clear();
  list.caseSensitive = s.settings.separator_case_sensetive;
  list.stamp = NewStamp();
  list.entries.reserve(sources.statements.size());  // keeps the views below valid
  std::unordered_set<std::string_view> seen;
  std::string buffer;
  for (std::int32_t n : sources.statements) {
    Yield();
    const EventStatement& e = schema.statements[n];
    if (!IsActive(s, e)) continue;
    const std::string& pattern = PatternOf(e, buffer);
    std::string text = list.caseSensitive ? pattern : LowerCase(pattern);
    if (text.empty() || seen.count(text) != 0) continue;
    list.entries.push_back(SeparatorEntry{std::move(text), n});
    seen.insert(list.entries.back().text);
  }
  for (std::size_t i = 0; i < list.entries.size(); ++i) AddToBuckets(list, static_cast<std::uint16_t>(i));
  for (std::size_t b = 0; b < list.direct.size(); ++b) {
    const auto& bucket = list.byFirstByte[b];
    // Lowered entries sit in every bucket from 0x80 up, so those bytes are searched.
    const bool alone = !bucket.empty() && list.entries[bucket.front()].text.size() == 1 &&
                       (list.caseSensitive || b < 0x80);
    list.direct[b] = alone ? static_cast<std::int16_t>(bucket.front()) : std::int16_t{-1};
  }
}

}  // namespace

const std::string& PatternOf(const EventStatement& statement, std::string& buffer) {
  if (!statement.patternIsV) return statement.pattern;
  buffer = ExpandEscapes(statement.pattern);
  return buffer;
}

bool SeparatorsNeedExpansion(const EngineState& s) { return Sources(CachesOf(s).separators.sources, s.schema).anyExpanded; }

// The list kept for the current top state when that alone decides it; null
// when the full look-up must answer.
const SeparatorList* ListOfTopState(const EngineState& s, const SeparatorCache& cache) {
  const ActiveKey& base = cache.mapBase;
  if (!cache.topStateDecides || s.flags.generalPath || base.schemaGeneration != s.schema.generation ||
      base.statementCount != s.schema.statementCount() || base.global != s.settings.separators_are_global ||
      base.caseSensitive != s.settings.separator_case_sensetive)
    return nullptr;
  if (cache.visibleLevels == 0 || s.nest.depth <= 0) return ListInSlot(cache, 0);
  return ListInSlot(cache, TopStateSlot(1, s.nest.top()));
}

std::uint64_t TopStateListsEpoch(const EngineState& s) {
  const SeparatorCache& cache = CachesOf(s).separators;
  return ListOfTopState(s, cache) != nullptr ? cache.epoch : 0;
}

const SeparatorList& ActiveSeparators(const EngineState& s) {
  SeparatorCache& cache = CachesOf(s).separators;
  if (const SeparatorList* list = ListOfTopState(s, cache)) {
    cache.current = list;
    cache.built.statementCount = -1;  // the key no longer describes current
    return *list;
  }
  const SeparatorSources& sources = Sources(cache.sources, s.schema);
  auto& byState = cache.byTopState;
  // Expanded patterns depend on variables, so they are never reused.
  if (!sources.anyExpanded && !s.flags.generalPath && MapBaseHolds(s, sources, cache.mapBase)) {
    // At most one visible level: the list of the top state, without a key.
    const std::size_t depth = VisibleDepth(s, sources, cache.mapBase.global);
    if (const SeparatorList* list = ListInSlot(cache, TopStateSlot(depth, depth == 0 ? -1 : NestTop(s, 1).first[0]))) {
      cache.current = list;
      cache.built.statementCount = -1;  // the key no longer describes current
      return *list;
    }
  }
  if (cache.current != nullptr && !sources.anyExpanded && KeyHolds(s, sources, cache.built)) return *cache.current;
  FillKey(s, sources, cache.built);
  if (sources.anyExpanded || s.flags.generalPath) {
    Rebuild(s, cache.scratch, sources);
    cache.current = &cache.scratch;
    return cache.scratch;
  }
  const std::int64_t slot =
      TopStateSlot(cache.built.visibleDepth, cache.built.visibleDepth == 0 ? -1 : cache.built.nestTop[0]);
  if (!MapBaseHolds(s, sources, cache.mapBase) || cache.byTop.size() >= kMaxCachedTops) {
    cache.byTop.clear();
    cache.epoch = NewStamp();
    byState.clear();
    cache.mapBase = cache.built;
    const std::size_t deepest = cache.mapBase.global ? sources.deepestLocal : sources.deepestNonGlobal;
    cache.topStateDecides = !sources.anyExpanded && deepest <= 1;
    cache.visibleLevels = deepest;
  }
  auto [entry, added] = cache.byTop.try_emplace(cache.built.nestTop);
  if (added) Rebuild(s, entry->second, sources);
  cache.current = &entry->second;
  if (slot >= 0) {
    if (static_cast<std::size_t>(slot) >= byState.size()) byState.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    byState[static_cast<std::size_t>(slot)] = cache.current;
  }
  return *cache.current;
}

// Runs for every scanned position: no allocation unless non-ASCII text has
// to be lowered.
std::int32_t MatchSeparator(const SeparatorList& list, std::string_view text, std::size_t at) {
  for (std::uint16_t index : list.byFirstByte[static_cast<unsigned char>(text[at])]) {
    const std::string& entry = list.entries[index].text;
    const std::string_view here = text.substr(at, entry.size());
    if (!list.caseSensitive) {
      if (EqualsLowered(here, entry)) return index;
    } else if (here.size() == entry.size() && here.substr(1) == std::string_view(entry).substr(1)) {
      return index;  // the first bytes are equal: that is the bucket
    }
  }
  return -1;
}

}  // namespace tralvex
