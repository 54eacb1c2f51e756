/*
 * Keeps state names in schema.states, indexed from 1 to stateCount(), with stateIndex as a
 * name-to-index map that can lag behind and is rebuilt on demand. IndexStates walks every
 * statement's actions and stores in each state-shift action its target's index; unknown targets
 * are registered or swapped for the built-in non-specified state.
 */
#include "engine/schema/state_registry.h"

#include <algorithm>
#include <string>

#include "engine/base/built_in_states.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/schema_places.h"
#include "engine/diagnostics/failure_note.h"
#include "engine/diagnostics/reports.h"

namespace tralvex {

namespace {

// Orphan targets are registered only while the count stays within this limit; beyond it the
// compiler stops.
constexpr std::int32_t kMaxOrphanRegistry = 1011;

// The name -> first index map serves lookups; it is rebuilt whenever the
// registry was filled without it (the registry itself is the truth).
void RebuildStateIndex(CompiledSchema& schema) {
  schema.stateIndex.clear();
  // emplace keeps an existing entry, so a name held twice maps to its lowest index.
  for (std::int32_t i = 1; i <= schema.stateCount(); ++i) schema.stateIndex.emplace(schema.states[static_cast<std::size_t>(i)], i);
}

// 0: no entry; -1: a stale entry, naming an index past the registry or holding a different name;
// otherwise the index.
std::int32_t LookUp(CompiledSchema& schema, const std::string& name) {
  auto it = schema.stateIndex.find(name);
  if (it == schema.stateIndex.end()) return 0;
  const std::int32_t index = it->second;
  if (index > schema.stateCount() || schema.states[static_cast<std::size_t>(index)] != name) return -1;
  return index;
}

bool IndexCoversRegistry(const CompiledSchema& schema) {
  // Only the last name is checked: a map holding it is taken to cover the whole registry, so a
  // miss there is final.
  return schema.stateCount() == 0 || schema.stateIndex.count(schema.states.back()) != 0;
}

void WarnOrphan(std::int32_t statement, const EventStatement& es, std::int32_t element, const std::string& name) {
  WriteLine("WARNING: in EVENT #" + std::to_string(statement) + " " + es.pattern + Alphabet::kClusterSeparator +
            es.eventType);
  WriteLine("Queue " + std::to_string(element) + "(th) element");
  WriteLine(name);
  WriteLine(",which is state, does not have own explicit events ... ");
  WriteLine("Replacing it with non-specified event " + std::string(StateName(BuiltInState::NonSpecified)));
}

// The index of a target state; unknown names are registered or replaced by
// "-n" (the record is changed then).
std::int32_t ResolveTarget(std::int32_t statement, std::int32_t row, std::int32_t element, ActionRecord& record) {
  std::int32_t index = FindState(record.operand1);
  if (index != 0) return index;
  EngineState& state = State();
  // Without orphan states the target is warned about, noted for its action row and replaced below.
  if (!state.settings.allow_orphan_states) {
    WarnOrphan(statement, state.schema.statements[static_cast<std::size_t>(statement)], element, record.operand1);
    NoteOrphanTarget(row, record.operand1);
  } else if (state.schema.stateCount() + 1 > kMaxOrphanRegistry) {
    const std::string limit = "Too many states. More than " + std::to_string(kMaxOrphanRegistry) + ". Terminating Schema Parser.";
    WriteLine(limit);
    NoteStopWithoutReport(limit, row < static_cast<std::int32_t>(state.places.actions.size())
                                     ? state.places.actions[static_cast<std::size_t>(row)]
                                     : SourcePlace{});
    state.flags.stop = true;
    state.flags.endOfText = true;
  } else {
    WriteLine("Registering state:=" + record.operand1);
    return RegisterState(record.operand1);
  }
  // Both non-registering cases rewrite the operand, so the record then names the built-in state.
  record.operand1 = StateName(BuiltInState::NonSpecified);
  return StateNumber(BuiltInState::NonSpecified);
}

}  // namespace

std::int32_t FindState(const std::string& name) {
  CompiledSchema& schema = State().schema;
  std::int32_t index = LookUp(schema, name);
  // A hit is trusted, and a miss only when the map covers the registry; a stale entry or an
  // uncovered miss rebuilds the map and looks again.
  if (index > 0 || (index == 0 && IndexCoversRegistry(schema))) return index;
  RebuildStateIndex(schema);
  return LookUp(schema, name);
}

std::int32_t RegisterState(const std::string& name) {
  CompiledSchema& schema = State().schema;
  if (schema.stateCount() >= kMaxStates) throw EngineError(kErrSubscriptOutOfRange);
  FindState(name);  // brings the map up to date before it is extended
  schema.states.push_back(name);
  // If the name was already registered, the map keeps the earlier index while the new one is
  // returned.
  schema.stateIndex.emplace(name, schema.stateCount());
  return schema.stateCount();
}

void IndexStates() {
  EngineState& state = State();
  CompiledSchema& schema = state.schema;
  if (schema.statementCount() < 1) return;
  const bool detailed = state.flags.detailedDebug;
  DebugWriteLine("==========================");
  DebugWriteLine("    indexing states");
  DebugWriteLine("==========================");
  DebugWriteLine("events quantity=" + std::to_string(schema.statementCount()));
  DebugWriteLine("states quantity=" + std::to_string(schema.stateCount()));
  for (std::int32_t n = 1; n <= schema.statementCount() && !state.flags.stop; ++n) {
    const EventStatement& es = schema.statements[static_cast<std::size_t>(n)];
    if (es.firstAction == 0) continue;
    std::string line = "EVENT " + es.pattern + Alphabet::kClusterSeparator + es.eventType;
    if (detailed) line += " :" + std::to_string(es.firstAction) + "::::" + std::to_string(es.lastAction) + ": ";
    DebugWriteLine(line);
    const std::int32_t last = std::min(es.lastAction, schema.actionCount());
    for (std::int32_t k = es.firstAction; k <= last && !state.flags.stop; ++k) {
      ActionRecord& record = schema.actions[static_cast<std::size_t>(k)];
      if (!IsStateShift(record, state.alphabet)) continue;
      // element is the action's 1-based place within its statement: firstAction 7 and k 9 give 3.
      record.stateIndex = ResolveTarget(n, k, k - es.firstAction + 1, record);
      if (detailed) DebugWriteLine("state=" + record.operand1 + " index:" + std::to_string(record.stateIndex));
    }
  }
}

}  // namespace tralvex
