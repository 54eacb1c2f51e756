#include "engine/schema/compiler.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/numeric_text.h"
#include "engine/base/built_in_states.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/schema_places.h"
#include "engine/base/step_gate.h"
#include "engine/diagnostics/reports.h"
#include "engine/runtime/variables.h"
#include "engine/schema/clause_actions.h"
#include "engine/schema/cluster.h"
#include "engine/schema/listing.h"
#include "engine/schema/schema_reader.h"
#include "engine/schema/state_registry.h"

namespace tralvex {

namespace {

constexpr int kMaxNestList = 10;
constexpr std::int32_t kStatementLimit = kMaxStatements + 1;

void SetStatus(const std::string& text) { State().diag.statusLine = text; }

std::string PositionText() { return std::to_string(State().cursor.position); }

const std::string& PartAt(const Cluster& cluster, int i) {
  return i < 4 ? cluster.parts[static_cast<std::size_t>(i)] : cluster.extraParts[static_cast<std::size_t>(i - 4)];
}

std::vector<std::int32_t> ReadNestList() {
  NoteNestListStart(State().cursor.position);
  const Cluster list = ParseCluster(Alphabet::kNestListSeparator);
  if (list.count < 1) RaiseError2064("incorrect nest-pattern");
  if (list.count > kMaxNestList) {
    RaiseError2064("error in schema: states' nest is greater than " + std::to_string(kMaxNestList));
  }
  std::vector<std::int32_t> nest;
  nest.reserve(static_cast<std::size_t>(list.count));
  for (int i = 0; i < list.count; ++i) {
    const std::string& written = PartAt(list, i);
    const std::string name = written == "-a" ? "-" : written;
    std::int32_t index = FindState(name);
    if (index == 0) {
      DebugLine("registering state:=" + name);
      index = RegisterState(name);
    }
    nest.push_back(index);
  }
  return nest;
}

void StartStatement(const std::vector<std::int32_t>& nest) {
  CompiledSchema& schema = State().schema;
  if (schema.statementCount() + 1 >= kStatementLimit) {
    RaiseError2064("attempted to go out of event array limit " + std::to_string(kStatementLimit));
  }
  EventStatement statement;
  statement.nest = nest;
  schema.statements.push_back(std::move(statement));
  ++schema.generation;
}

void ReadEventPattern() {
  const Cluster cluster = ParseCluster(Alphabet::kClusterSeparator);
  if (cluster.count < 1) RaiseError2064("Unexpectably empty token-event-pattern.");
  if (cluster.count > 3) RaiseError2064("Event pattern cannot have more than 3 parts.");
  CompiledSchema& schema = State().schema;
  EventStatement& statement = schema.statements.back();
  statement.pattern = cluster.parts[0];
  statement.patternIsV = cluster.modes[0] == "V";
  statement.eventType = cluster.parts[1];
  statement.scope = cluster.parts[2].empty() ? "u" : cluster.parts[2];
  if (statement.eventType.empty()) {
    statement.eventType.assign(1, statement.pattern.empty() ? 'a' : 's');
  } else if (auto character = CharacterFromCode(statement.eventType)) {
    // A character given by its code is matched as it stands.
    statement.pattern = *character;
    statement.patternIsV = false;
    statement.eventType.assign(1, 's');
  }
  ++schema.generation;
}

// Clauses of one statement; kEndStatement when the next line starts a new one.
ClauseEnd RunClauses(const std::vector<std::int32_t>& nest, ClauseContext& context) {
  for (;;) {
    if (StepGate()) return ClauseEnd::kStop;
    SetStatus("Parsing Event-Pattern. Position=" + PositionText());
    const ReadResult start = SkipBetweenItems();
    if (start.stop) return ClauseEnd::kStop;
    if (start.character.empty()) return ClauseEnd::kEndStatement;
    StartStatement(nest);
    NoteClauseStart(State().cursor.position);
    ReadEventPattern();
    const ClauseEnd end = ReadClauseActions(context);
    if (end != ClauseEnd::kNextClause) return end;
    if (State().flags.debug) PrintEventStatement(State().schema.statementCount());
  }
}

void RunStatements(ClauseContext& context) {
  EngineState& state = State();
  while (!state.flags.endOfText) {
    SetStatus("Parsing nest. Position=" + PositionText());
    const int r = SkipSchemaLines();
    if (r == kReadStop) return;
    if (r == kReadEnd) {
      state.flags.endOfText = true;
      return;
    }
    const std::vector<std::int32_t> nest = ReadNestList();
    if (RunClauses(nest, context) == ClauseEnd::kStop) return;
  }
}

void LeaveSchemaState() {
  Nest& nest = State().nest;
  const auto depth = static_cast<std::size_t>(nest.depth);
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
    RunStatements(context);
    IndexStates();
    LeaveSchemaState();
    state.vars.compileBoundary = VariableCount();
    DebugLine("Position in the text: " + PositionText());
  } catch (...) {
    const EngineError error = CaughtError();
    std::string description = error.description();
    if (context.readingActions && state.schema.statementCount() >= 1) description += ClauseFailureContext(context);
    SaveError(error.number(), description);
    DirectReport(error.number(), description, state.diag.statusLine, "proc_Schema");
    state.flags.stop = true;
    state.flags.endOfText = true;
  }
  EndSchemaPlaces();
}

}  // namespace tralvex
