/*
 * Gives a fresh engine store its defaults and compiles the built-in schema. RunCreationSequence
 * sets output mode, alphabet, variables, nest levels, built-in states and the two built-in
 * actions, then settings. It then puts BuiltInSchemaText into the cursor and calls CompileSchema,
 * then resets the nest to root and schema levels. BuiltInSchemaText reads the state table that
 * RegisterBuiltInStates fills, so registration must come first. Depth changes go through
 * SetNestDepth, which bumps the nest generation each time.
 */
#include "engine/driver/creation.h"

#include <algorithm>
#include <memory>

#include "engine/base/built_in_states.h"
#include "engine/base/engine_state.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/settings_commands.h"
#include "engine/runtime/variables.h"
#include "engine/schema/compiler.h"

namespace tralvex {

namespace {

void RegisterBuiltInStates() {
  CompiledSchema& schema = State().schema;
  schema.states.assign(kBuiltInStateNames.begin(), kBuiltInStateNames.end());
  schema.stateIndex.clear();
  // Maps the names at positions 1 to stateCount to their numbers; position 0 is not indexed.
  for (std::int32_t i = 1; i <= schema.stateCount(); ++i) schema.stateIndex.emplace(schema.states[i], i);
}

// The "bot" and "bop" events that every action table starts with.
void AddBuiltInActions() {
  CompiledSchema& schema = State().schema;
  // Slot 0 holds an empty record, so "bot" becomes action 1 and "bop" action 2.
  schema.actions.assign(1, ActionRecord{});
  for (const char* type : {"bot", "bop"}) {
    ActionRecord record;
    record.kind = State().alphabet.Event;
    record.actionType = type;
    schema.actions.push_back(record);
  }
}

void SetNestDepth(std::int32_t depth) {
  Nest& nest = State().nest;
  nest.depth = depth;
  // The generation rises on every call, even when the depth does not change.
  ++nest.generation;
}

}  // namespace

std::string BuiltInSchemaText() {
  const CompiledSchema& schema = State().schema;
  const std::string sep(1, Alphabet::kClusterSeparator);
  const std::int32_t schemaNumber = StateNumber(BuiltInState::Schema);
  // If the registry is shorter than the schema state's number, the text starts with an empty state
  // name.
  const std::string schemaState = schema.stateCount() >= schemaNumber ? schema.states[schemaNumber] : "";
  return schemaState + " \\\\" + sep + "s" + sep + "l" + " ." + "compile_schema" + "\r\n" + " " + sep;
}

// Order matters: later steps read what earlier ones set.
void RunCreationSequence() {
  EngineState& s = State();
  s.output.desktopMode = false;
  s.output.messageBoxesPermitted = false;
  s.alphabet = Alphabet{};
  s.settings.indent = "   ";
  InitVariables();
  // Level numbers start at 1, so one extra slot is allocated and slot 0 stays 0.
  s.nest.levels.assign(kInitialNestLevels + 1, 0);
  s.queue.skipMode.clear();
  RegisterBuiltInStates();
  AddBuiltInActions();
  s.places = SchemaPlaces{};

  s.schema.statements.assign(1, EventStatement{});
  // Bumped after the statement table is reset to its single empty slot.
  ++s.schema.generation;
  s.settings.allow_orphan_states = false;
  s.settings.p_keywords_enabled = true;
  s.settings.p_id_is_case_sensetive = true;
  s.settings.p_clear_variables_at_eot = false;
  s.settings.p_recognize_vbtype_decl_chars = false;
  ++s.settings.generation;
  ApplyPercept("GENERIC");

  s.cursor.text = BuiltInSchemaText();
  // Cursor positions start at 1.
  s.cursor.position = 1;
  RunFlags& flags = s.flags;
  flags.debug = flags.programDebug = flags.stepPermitted = flags.suspended = flags.stop = flags.endOfText = false;
  s.stopRequest.requested.store(false, std::memory_order_relaxed);
  // The built-in text is compiled with the nest at depth 1.
  SetNestDepth(1);
  CompileSchema();
  s.stats.dialogNumber = 0;

  // After compiling, level 1 is set to root again before the queue and output are reset.
  s.nest.levels[1] = StateNumber(BuiltInState::Root);
  SetNestDepth(1);
  s.stats.maxNestDepth = std::max(s.stats.maxNestDepth, 1);
  ResetQueueAndOutput();

  s.nest.levels[1] = StateNumber(BuiltInState::Root);
  s.nest.levels[2] = StateNumber(BuiltInState::Schema);
  s.nest.indentCountsValid = 0;
  SetNestDepth(2);
  // Set outright to 2, unlike the max taken just above.
  s.stats.maxNestDepth = 2;

  s.settings.block_html_encoding = false;
  s.unit.p_shield = "RESULT_FILES";
  flags.projectUnitStarted = false;
  s.unit.fileInProgress = "Sleeping ... ";
  // A new disk-variables object replaces any old one; the engine destructor resets it.
  s.diskVariables = std::make_unique<Disk_variables>();
  s.settings.skip_project = false;
  ++s.settings.generation;
  // Failure reports are counted per engine object (the runner's exit status).
  s.diag.failureReports = 0;
  s.diag.failedWrites = 0;
  s.diag.skippedEntries = 0;
  s.unit.resultTree.reset();
  s.diag.firstFailure = FailureNote{};
  s.diag.pendingEvent = FailureNote{};
}

}  // namespace tralvex
