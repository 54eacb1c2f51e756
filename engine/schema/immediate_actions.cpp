/*
 * Carries out what the compiler meets outside ordinary clauses: immediate actions, the schema end
 * marker, single immediate commands and program-block lines. Immediate actions are read through a
 * throwaway CompileHost; commands run at once against the engine state and return the stop code
 * once the text has ended; program-block lines are not run but compiled as command actions of the
 * statement compiled last.
 */
#include "engine/schema/immediate_actions.h"

#include <string>

#include "engine/base/built_in_states.h"
#include "engine/base/engine_state.h"
#include "engine/base/schema_places.h"
#include "engine/runtime/escape_expansion.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/operations.h"
#include "engine/runtime/settings_commands.h"
#include "engine/runtime/variables.h"
#include "engine/schema/clause_actions.h"
#include "engine/schema/compile_host.h"
#include "engine/schema/listing.h"

namespace tralvex {

namespace {

// Once the end of text has been flagged by the command, the compiler is told to stop rather than
// continue.
int AfterAction() { return State().flags.endOfText ? kImmediateStop : kImmediateDone; }

}  // namespace

int RunImmediateAction() {
  return WithEngineReading([](SchemaReading& r) { return r.ImmediateAction(); });
}

int RunEndMarker() {
  EngineState& state = State();
  const std::int32_t last = state.schema.statementCount();
  if (state.flags.debug && last >= 1) PrintEventStatement(last);
  if (state.flags.endOfText) return kImmediateStop;
  const Nest& nest = state.nest;
  const auto depth = static_cast<std::size_t>(nest.depth);
  // Start events are queued only when the schema is read at a schema-state level of depth 2 or
  // more; otherwise the marker just returns its code.
  if (nest.depth >= 2 && depth < nest.levels.size() && nest.levels[depth] == StateNumber(BuiltInState::Schema)) {
    // The queue is a stack: these run as "bop", "bof", "bot".
    QueueEvent(GetVariable("p_extension"), "bot");
    // The folder event is left out when p_local_path is empty.
    if (!GetVariable("p_local_path").empty()) QueueEvent(GetVariable("p_parent"), "bof");
    QueueEvent(GetVariable("p_file"), "bop");
    state.flags.projectUnitStarted = true;
  }
  return kImmediateEndMarker;
}

int RunImmediateCommand(const Cluster& cluster) {
  State().diag.statusLine = "Parsing immediate action: " + cluster.parts[0];
  // A name or operand in mode "V" is expanded here, and the operand is then handed on in mode "P";
  // without an operand an empty text in mode "p" is passed.
  const std::string name = cluster.modes[0] == "V" ? ExpandEscapes(cluster.parts[0]) : cluster.parts[0];
  std::string operand;
  std::string mode = "p";
  if (cluster.count >= 2) {
    operand = cluster.parts[1];
    mode = cluster.modes[1];
    if (mode == "V") {
      operand = ExpandEscapes(operand);
      mode.assign(1, 'P');
    }
  }
  // Operations are tried first, then settings; a name neither accepts is noted as an unknown
  // immediate command.
  if (!PerformOperation(name, operand, mode) && !RunSettingsCommand(name, operand, mode)) NoteUnknownImmediateCommand(name);
  return AfterAction();
}

void AddProgramLine(const Cluster& line) {
  Cluster command;
  // The line becomes a "p" command cluster: line {"SAVE$x"} gives count 3 and parts {"", "p",
  // "SAVE$x", ""}; with an operand the count is 4 and its mode is kept.
  command.count = line.count >= 2 ? 4 : 3;
  command.parts = {"", "p", line.parts[0], line.count >= 2 ? line.parts[1] : ""};
  command.modes = {"p", "p", "p", line.count >= 2 ? line.modes[1] : "p"};
  AddCompiledAction(State().alphabet.Action, command, 0);
}

}  // namespace tralvex
