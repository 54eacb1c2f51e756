#include "engine/schema/immediate_actions.h"

#include <string>

#include "engine/base/built_in_states.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/schema_places.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/cursor.h"
#include "engine/runtime/escape_expansion.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/operations.h"
#include "engine/runtime/settings_commands.h"
#include "engine/runtime/variables.h"
#include "engine/schema/clause_actions.h"
#include "engine/schema/cluster.h"
#include "engine/schema/listing.h"

namespace tralvex {

namespace {

// The immediate-action position only holds while an action runs.
class ImmediatePositionScope {
 public:
  ImmediatePositionScope() { State().cursor.immediateActionPosition = State().cursor.position; }
  ~ImmediatePositionScope() { State().cursor.immediateActionPosition = 0; }
  ImmediatePositionScope(const ImmediatePositionScope&) = delete;
  ImmediatePositionScope& operator=(const ImmediatePositionScope&) = delete;
};

int AfterAction() { return State().flags.endOfText ? kImmediateStop : kImmediateDone; }

int EndMarker() {
  EngineState& state = State();
  const std::int32_t last = state.schema.statementCount();
  if (state.flags.debug && last >= 1) PrintEventStatement(last);
  if (state.flags.endOfText) return kImmediateStop;
  const Nest& nest = state.nest;
  const auto depth = static_cast<std::size_t>(nest.depth);
  if (nest.depth >= 2 && depth < nest.levels.size() && nest.levels[depth] == StateNumber(BuiltInState::Schema)) {
    // The queue is a stack: these run as "bop", "bof", "bot".
    QueueEvent(GetVariable("p_extension"), "bot");
    if (!GetVariable("p_local_path").empty()) QueueEvent(GetVariable("p_parent"), "bof");
    QueueEvent(GetVariable("p_file"), "bop");
    state.flags.projectUnitStarted = true;
  }
  return kImmediateEndMarker;
}

// Each line of the block becomes a command action of the statement compiled last.
int ProgramBlock(const std::string& name) {
  EngineState& state = State();
  state.diag.statusLine = "Parsing immediate action: " + name;
  const Pos opened = state.cursor.immediateActionPosition;
  for (;;) {
    if (StepGate()) return kImmediateStop;
    if (SkipBlankLines().empty()) {
      NotePartStart(opened);  // the block that never ends
      RaiseError2064("Unexpectable action-program end.");
    }
    NoteActionStart(state.cursor.position);
    const Cluster line = ParseCluster(Alphabet::kClusterSeparator);
    if (line.count == 0) RaiseError2064("Unexpectable empty action-statement");
    state.diag.statusLine = "Parsing command" + line.parts[0] + " in program block. ";
    if (line.parts[0] == "end_program") break;
    Cluster command;
    command.count = line.count >= 2 ? 4 : 3;
    command.parts = {"", "p", line.parts[0], line.count >= 2 ? line.parts[1] : ""};
    command.modes = {"p", "p", "p", line.count >= 2 ? line.modes[1] : "p"};
    AddCompiledAction(state.alphabet.Action, command, 0);
  }
  return AfterAction();
}

int ImmediateCommand(const Cluster& cluster) {
  State().diag.statusLine = "Parsing immediate action: " + cluster.parts[0];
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
  if (!PerformOperation(name, operand, mode) && !RunSettingsCommand(name, operand, mode)) NoteUnknownImmediateCommand(name);
  return AfterAction();
}

}  // namespace

int RunImmediateAction() {
  ImmediatePositionScope scope;
  NotePartStart(State().cursor.position);
  ++State().cursor.position;
  const Cluster cluster = ParseCluster(Alphabet::kClusterSeparator);
  if (cluster.count == 0) return EndMarker();
  if (cluster.parts[0] == "program") return ProgramBlock(cluster.parts[0]);
  return ImmediateCommand(cluster);
}

}  // namespace tralvex
