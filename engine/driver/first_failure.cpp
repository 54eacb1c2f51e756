// The first failure noted in an engine store, for a host's one-line summary.

#include "engine/base/engine_state.h"
#include "engine/base/store_entry.h"
#include "engine/driver/engine_store_access.h"
#include "tralvex/schema_check.h"

namespace tralvex {

namespace {

// Gives nothing until a note is set; otherwise it copies the note's fields into the summary.
std::optional<FailureSummary> FirstFailureOf(const EngineState& store) {
  const FailureNote& note = store.diag.firstFailure;
  if (!note.set) return std::nullopt;
  return FailureSummary{note.number, note.description, note.file, note.line, note.state, note.event, note.position,
                        note.column};
}

}  // namespace

// Enters the engine's store first, as the engine's own calls do.
std::optional<FailureSummary> FirstFailure(const ConverterEngine& engine) {
  EngineState& store = EngineStoreAccess::StoreOf(engine);
  const StoreEntry entry(store);
  return FirstFailureOf(store);
}

// Reads the store in use without opening an entry.
std::optional<FailureSummary> FirstFailure() { return FirstFailureOf(State()); }

}  // namespace tralvex
