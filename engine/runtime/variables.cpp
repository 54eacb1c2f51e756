/*
 * Keeps schema variables in parallel vectors of names, values and has-value flags. Slot 0 is a
 * placeholder, so 0 means no variable, and a map leads from names cut to 32 characters to their
 * slots. Slots 1 to kPredefinedVariables are the predefined variables, read and written through
 * ReadPredefined and WritePredefined. Each name is resolved first: empty or whitespace names
 * become "token". The part after the alphabet's variable mark is replaced by that variable's
 * value, which can recurse through GetVariable. The name "@" is a per-nest-level value held
 * outside the slots.
 */
#include "engine/runtime/variables.h"

#include <algorithm>
#include <vector>

#include "common/numeric_text.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/step_gate.h"
#include "engine/base/checked_numbers.h"
#include "engine/runtime/predefined_variables.h"

namespace tralvex {
namespace {

// The directory's fixed slot width leaves room for 32 characters of name.
constexpr std::size_t kMaxNameLength = 32;
// Nested resolutions (a mark inside the part after a mark); deeper is a cycle.
constexpr int kMaxIndirectionDepth = 64;

[[noreturn]] void RaiseEndlessIndirection(const std::string& name) {
  RaiseError2048("Variable name indirection does not end: " + name);
}

// Counts one level of nested resolution for as long as it lives.
class IndirectionLevel {
 public:
  // depth_ refers to the engine-wide counter, so nested resolutions through GetVariable share one
  // count. A constructor that raises undoes its own increment first, because its destructor will
  // not run.
  explicit IndirectionLevel(const std::string& name) : depth_(State().indirectionDepth) {
    if (++depth_ > kMaxIndirectionDepth) {
      --depth_;
      RaiseEndlessIndirection(name);
    }
  }
  // Unwinding out of a failed nested resolution runs this, so the count returns to where it was.
  ~IndirectionLevel() { --depth_; }
  IndirectionLevel(const IndirectionLevel&) = delete;
  IndirectionLevel& operator=(const IndirectionLevel&) = delete;

 private:
  std::int32_t& depth_;
};

std::string CutName(std::string_view name) {
  return std::string(name.substr(0, std::min(name.size(), kMaxNameLength)));
}

bool InRange(std::int32_t index) { return index >= 1 && index <= VariableCount(); }

std::string& PerLevelEntry() {
  VariableStore& vars = State().vars;
  // A negative nest depth uses slot 0. The vector grows on demand, so any depth has a slot.
  const auto depth = static_cast<std::size_t>(std::max(State().nest.depth, 0));
  if (depth >= vars.perLevel.size()) vars.perLevel.resize(depth + 1);
  return vars.perLevel[depth];
}

}  // namespace

void InitVariables() {
  VariableStore& vars = State().vars;
  // The placeholder in slot 0 of every vector makes indices 1-based.
  vars.names.assign(1, "");
  vars.index.clear();
  vars.values.assign(1, "");
  vars.hasValue.assign(1, 0);
  // These are registered in order on an empty map. With distinct names, predefined name i lands in
  // slot i, the slot the kPredefinedVariables comparisons expect.
  for (std::int32_t i = 1; i <= kPredefinedVariables; ++i) IndexMayCreate(std::string(kPredefinedNames[i]));
}

std::int32_t VariableCount() { return static_cast<std::int32_t>(State().vars.names.size()) - 1; }

std::string ResolveName(const std::string& name) {
  std::string current = name;
  std::vector<std::string> seen;  // names already split, to stop a cycle of indirections
  for (;;) {
    if (current.empty()) return "token";
    // The cut comes before the mark search, so a mark beyond the 32nd character is not seen.
    if (current.size() > kMaxNameLength) current.resize(kMaxNameLength);
    if (current.find_first_of("\n\r ") != std::string::npos) return "token";
    const std::string& mark = State().alphabet.Variable;
    const std::size_t at = mark.empty() ? std::string::npos : current.find(mark);
    // With a mark of "$" and variable b holding "x", "a$b" becomes "ax". That name is resolved
    // again and returned, since it holds no mark.
    if (at == std::string::npos) return current;
    // seen catches a name repeating at this level. The IndirectionLevel guard catches endless
    // nesting inside the GetVariable call on the part after the mark.
    if (std::find(seen.begin(), seen.end(), current) != seen.end()) RaiseEndlessIndirection(name);
    seen.push_back(current);
    Yield();
    const IndirectionLevel level(name);
    current = current.substr(0, at) + GetVariable(current.substr(at + mark.size()));
  }
}

std::string GetVariable(const std::string& name) {
  const std::string resolved = ResolveName(name);
  if (resolved == "@") return PerLevelEntry();
  const std::int32_t index = IndexOfExact(resolved);
  // An unknown name reads as empty and is not created.
  if (index == 0) return {};
  if (index > kPredefinedVariables) return State().vars.values[static_cast<std::size_t>(index)];
  return ReadPredefined(index);
}

void SetVariable(const std::string& name, const std::string& value) {
  const std::string resolved = ResolveName(name);
  if (resolved == "@") {
    PerLevelEntry() = value;
    return;
  }
  // Unlike GetVariable, an unknown name is created before the write.
  SetVariableAt(IndexMayCreate(resolved), value);
}

void SetVariableAt(std::int32_t index, const std::string& value) {
  // Indices outside 1 to VariableCount are ignored.
  if (!InRange(index)) return;
  if (index <= kPredefinedVariables) {
    WritePredefined(index, value);
    return;
  }
  VariableStore& vars = State().vars;
  vars.values[static_cast<std::size_t>(index)] = value;
  // hasValue is 1 exactly when the value is non-empty, which lets ClearVariablesFrom pass over
  // empty slots.
  vars.hasValue[static_cast<std::size_t>(index)] = value.empty() ? 0 : 1;
}

std::int32_t IndexOf(const std::string& name) {
  const std::string resolved = ResolveName(name);
  // "@" gives 0, the same answer as an unknown name.
  return resolved == "@" ? 0 : IndexOfExact(resolved);
}

std::int32_t IndexOfExact(const std::string& name) {
  const auto& index = State().vars.index;
  // Names over 32 characters are looked up by their cut, the form the map holds; shorter names
  // skip the copy.
  const auto found = name.size() <= kMaxNameLength ? index.find(name) : index.find(CutName(name));
  return found == index.end() ? 0 : found->second;
}

std::int32_t IndexMayCreate(const std::string& name) {
  const std::string key = CutName(name);
  VariableStore& vars = State().vars;
  const auto found = vars.index.find(key);
  if (found != vars.index.end()) return found->second;
  // All three vectors grow before the map entry is added, so the new index equals the new count.
  vars.names.push_back(key);
  vars.values.emplace_back();
  vars.hasValue.push_back(0);
  const std::int32_t index = VariableCount();
  vars.index.emplace(key, index);
  return index;
}

std::int32_t IndexForWrite(const std::string& name) {
  const std::string resolved = ResolveName(name);
  if (resolved == "@") RaiseError2048("Variable name starting with \"@\" \r\ndo not have an index.");
  return IndexMayCreate(resolved);
}

std::string NameAt(std::int32_t index) {
  return InRange(index) ? State().vars.names[static_cast<std::size_t>(index)] : std::string();
}

void AppendToStreams(const std::string& text) {
  VariableStore& vars = State().vars;
  for (const std::int32_t index : State().interp.openStreams) {
    // Predefined and out-of-range stream indices are skipped.
    if (index <= kPredefinedVariables || !InRange(index)) continue;
    vars.values[static_cast<std::size_t>(index)] += text;
    vars.hasValue[static_cast<std::size_t>(index)] = 1;
  }
}

void ClearVariablesFrom(const std::string& start) {
  std::int32_t first = 0;
  try {
    // A start that does not convert to a whole number leaves every value as it is.
    first = ToWholeNumber(start);
  } catch (const EngineError&) {
    return;
  }
  // Predefined slots are never cleared: a start of 0 begins at kPredefinedVariables + 1. Names and
  // slots remain; only values are emptied.
  first = std::max(first, kPredefinedVariables + 1);
  VariableStore& vars = State().vars;
  for (std::int32_t i = first; i <= VariableCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (vars.hasValue[k] == 1) {
      vars.values[k].clear();
      vars.hasValue[k] = 0;
    }
  }
}

const std::string& StoredValue(std::int32_t index) {
  static const std::string kEmpty;
  // For a predefined index this returns the vector slot, not the engine state. Out of range it
  // returns a static empty string that stays valid.
  return InRange(index) ? State().vars.values[static_cast<std::size_t>(index)] : kEmpty;
}

}  // namespace tralvex
