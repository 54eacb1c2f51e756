/*
 * Connects the schema reading to the engine: CompileHost receives the reading's callbacks and
 * turns them into status lines, registered states, compiled statements and actions. NestList
 * stores the state indices that each later Clause copies into the statement it appends.
 * EventPattern writes to that last statement, and appended actions link to it, so a Clause must
 * come before them. Immediate actions and program blocks go to their runners, with the cursor's
 * immediate action position marking an open one. Compile errors are raised through RaiseError2064.
 */
#include "engine/schema/compile_host.h"

#include <string>

#include "engine/base/errors.h"
#include "engine/base/schema_places.h"
#include "engine/base/step_gate.h"
#include "engine/diagnostics/reports.h"
#include "engine/schema/clause_actions.h"
#include "engine/schema/compiler.h"
#include "engine/schema/immediate_actions.h"
#include "engine/schema/listing.h"
#include "engine/schema/state_registry.h"

namespace tralvex {

namespace {

constexpr int kMaxNestList = 10;
constexpr std::int32_t kStatementLimit = kMaxStatements + 1;

void SetStatus(const std::string& text) { State().diag.statusLine = text; }

// Indices 0 to 3 come from parts and higher ones from extraParts, the way count spans both.
const std::string& PartAt(const Cluster& cluster, int i) {
  return i < 4 ? cluster.parts[static_cast<std::size_t>(i)] : cluster.extraParts[static_cast<std::size_t>(i - 4)];
}

}  // namespace

SchemaReading EngineReading(SchemaReadingHost& host) {
  EngineState& state = State();
  // The reading is built over the cursor's text and position, with the current alphabet.
  return SchemaReading(state.cursor.text, state.cursor.position, state.alphabet, host);
}

void CompileHost::Yield() { tralvex::Yield(); }
bool CompileHost::StepGate() { return tralvex::StepGate(); }
bool CompileHost::EndOfText() const { return State().flags.endOfText; }
void CompileHost::SetEndOfText() { State().flags.endOfText = true; }

void CompileHost::Span(const SchemaSpan& span) {
  // Only quoted and unterminated spans are noted, each with its end passed less one.
  if (span.kind == SchemaSpanKind::kQuoted || span.kind == SchemaSpanKind::kUnterminated)
    NoteQuotedText(span.start, span.end - 1);
}

void CompileHost::BeforeStatement(Pos position) { SetStatus("Parsing nest. Position=" + std::to_string(position)); }

void CompileHost::NestListAt(Pos position) { NoteNestListStart(position); }

void CompileHost::NestList(const Cluster& list) {
  if (list.count < 1) RaiseError2064("incorrect nest-pattern");
  if (list.count > kMaxNestList) {
    RaiseError2064("error in schema: states' nest is greater than " + std::to_string(kMaxNestList));
  }
  // nest_ is replaced, not merged, and each later Clause copies it.
  nest_.clear();
  nest_.reserve(static_cast<std::size_t>(list.count));
  for (int i = 0; i < list.count; ++i) {
    const std::string& written = PartAt(list, i);
    // A written "-a" names the same state as "-". A state not known yet is registered here.
    const std::string name = written == "-a" ? "-" : written;
    std::int32_t index = FindState(name);
    if (index == 0) {
      DebugLine("registering state:=" + name);
      index = RegisterState(name);
    }
    nest_.push_back(index);
  }
}

void CompileHost::BeforeClause(Pos position) {
  SetStatus("Parsing Event-Pattern. Position=" + std::to_string(position));
}

void CompileHost::Clause(Pos position) {
  CompiledSchema& schema = State().schema;
  // kStatementLimit is kMaxStatements + 1, so this raises once statementCount reaches
  // kMaxStatements.
  if (schema.statementCount() + 1 >= kStatementLimit) {
    RaiseError2064("attempted to go out of event array limit " + std::to_string(kStatementLimit));
  }
  EventStatement statement;
  statement.nest = nest_;
  schema.statements.push_back(std::move(statement));
  ++schema.generation;
  NoteClauseStart(position);
}

void CompileHost::EventPattern(const Cluster& cluster) {
  if (cluster.count < 1) RaiseError2064("Unexpectably empty token-event-pattern.");
  if (cluster.count > 3) RaiseError2064("Event pattern cannot have more than 3 parts.");
  CompiledSchema& schema = State().schema;
  // A Clause must have run first, since this writes statements.back().
  EventStatement& statement = schema.statements.back();
  statement.pattern = cluster.parts[0];
  statement.patternIsV = cluster.modes[0] == "V";
  statement.eventType = cluster.parts[1];
  statement.scope = cluster.parts[2].empty() ? "u" : cluster.parts[2];
  // An empty type becomes "a" when the pattern is empty and "s" otherwise.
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

void CompileHost::ClauseRead() {
  if (State().flags.debug) PrintEventStatement(State().schema.statementCount());
}

void CompileHost::BeforeAction(Pos position) {
  SetStatus("Parsing actions from position " + std::to_string(position));
  context_.actionStart = position;
}

void CompileHost::ActionAt(Pos position) { NoteActionStart(position); }

void CompileHost::NestChange(int c, const Cluster& list) { AddNestChange(c, list); }

void CompileHost::Action(const std::string& kind, Cluster& cluster) { AddWrittenAction(kind, cluster); }

void CompileHost::ImmediateBegin(Pos position) {
  // immediateActionPosition is nonzero while an immediate action is being read; ImmediateEnd sets
  // it back to 0.
  State().cursor.immediateActionPosition = position;
  NotePartStart(position);
}

void CompileHost::ImmediateEnd() { State().cursor.immediateActionPosition = 0; }

int CompileHost::EndMarker() { return RunEndMarker(); }

int CompileHost::Command(const Cluster& cluster) { return RunImmediateCommand(cluster); }

void CompileHost::ProgramBlock(const std::string& name) { SetStatus("Parsing immediate action: " + name); }

void CompileHost::ProgramLine(const Cluster& line) {
  SetStatus("Parsing command" + line.parts[0] + " in program block. ");
  // The closing "end_program" line ends the block and is not stored as a program line.
  if (line.parts[0] != "end_program") AddProgramLine(line);
}

void CompileHost::ProgramBlockUnended(Pos opened) {
  NotePartStart(opened);  // the block that never ends
  RaiseError2064("Unexpectable action-program end.");
}

void CompileHost::EmptyProgramLine() { RaiseError2064("Unexpectable empty action-statement"); }

}  // namespace tralvex
