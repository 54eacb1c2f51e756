/*
 * Compiles the schema text from the current position into the engine's compiled schema by driving
 * a SchemaReading through a CompileHost, then resolves the target states of nest changes and steps
 * the nest out of the schema state. Every error thrown while reading is caught in one place: its
 * description gains the failing statement's nest, pattern and approximate position when actions
 * were being read, and it is saved, reported, and the stop and end-of-text flags are set. The
 * recording of source places is opened before compilation and closed after it, on success and on
 * failure alike.
 */
#include "engine/schema/compiler.h"

#include <cmath>
#include <string>

#include "common/numeric_text.h"
#include "engine/base/built_in_states.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/schema_places.h"
#include "engine/diagnostics/reports.h"
#include "engine/runtime/variables.h"
#include "engine/schema/compile_host.h"
#include "engine/schema/state_registry.h"

namespace tralvex {

namespace {

void SetStatus(const std::string& text) { State().diag.statusLine = text; }

std::string PositionText() { return std::to_string(State().cursor.position); }

// Steps out only when the current nest level is the built-in schema state and the depth is above
// 1, so the first level is never popped; the generation counter moves with each such change.
void LeaveSchemaState() {
  Nest& nest = State().nest;
  const auto depth = static_cast<std::size_t>(nest.depth);
  // The bound check keeps the lookup inside the levels table when the depth runs past it.
  if (nest.depth > 1 && depth < nest.levels.size() && nest.levels[depth] == StateNumber(BuiltInState::Schema)) {
    --nest.depth;
    ++nest.generation;
  }
}

std::string ClauseFailureContext(const ClauseContext& context) {
  const CompiledSchema& schema = State().schema;
  const EventStatement& statement = schema.statements.back();
  std::string text = "\r\nPARSED NEST: ";
  for (const std::int32_t index : statement.nest) {
    if (index >= 1 && index <= schema.stateCount()) text += schema.states[static_cast<std::size_t>(index)];
    text += ",";
  }
  text += "\r\nE v e n t -pattern:" + statement.pattern + Alphabet::kClusterSeparator + statement.eventType;
  text += "\r\nA p p r o x i m a t e positon in Schema: " + std::to_string(context.actionStart) + "\r\n";
  return text;
}

}  // namespace

std::optional<std::string> CharacterFromCode(const std::string& typeText) {
  const std::optional<double> number = ParseNumber(typeText);
  if (!number) return std::nullopt;
  const double code = std::nearbyint(*number);  // half to even
  // NaN fails both comparisons and so raises as well; 40000 raises, while 300 passes here and
  // gives an empty text on the next line.
  if (!(code >= -32768.0 && code <= 32767.0)) RaiseError2064("Cannot convert to character.\r\nOverflow");
  if (code < 0.0 || code > 255.0) return std::string();
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

void CompileSchema() {
  EngineState& state = State();
  SetStatus("C O M P I L I N G   S C H E M A");
  DebugLine("position in the text: " + PositionText() + " ");
  ClauseContext context;
  BeginSchemaPlaces(CurrentTextFile());
  try {
    CompileHost host(context);
    EngineReading(host).Statements();
    IndexStates();
    LeaveSchemaState();
    state.vars.compileBoundary = VariableCount();
    DebugLine("Position in the text: " + PositionText());
  } catch (...) {
    const EngineError error = CaughtError();
    std::string description = error.description();
    // The host sets readingActions; at least one statement is required because
    // ClauseFailureContext reads the last one.
    if (context.readingActions && state.schema.statementCount() >= 1) description += ClauseFailureContext(context);
    SaveError(error.number(), description);
    DirectReport(error.number(), description, state.diag.statusLine, "proc_Schema");
    state.flags.stop = true;
    state.flags.endOfText = true;
  }
  // Runs after both the successful and the failing path.
  EndSchemaPlaces();
}

}  // namespace tralvex
