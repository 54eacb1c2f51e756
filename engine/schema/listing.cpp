/*
 * Writes the compiled schema as readable text: for each event statement its nest pattern, pattern
 * and event type, scope, and the action records it owns. PrintCompiledSchema walks every statement
 * in compiled order, and PrintEventStatement also serves single statements, such as the last one
 * after an end marker in debug mode. Yield is called for each nest entry and each action row.
 */
#include "engine/schema/listing.h"

#include <algorithm>
#include <string>

#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/diagnostics/display_forms.h"
#include "engine/diagnostics/trace.h"

namespace tralvex {

namespace {

// Checked before the statement count, so a number past this bound raises with its own message.
constexpr std::int32_t kStatementTableBound = 1000;

std::string NestPatternText(const EventStatement& statement) {
  const CompiledSchema& schema = State().schema;
  std::string text;
  for (const std::int32_t index : statement.nest) {
    Yield();
    // In detailed debug each state name is prefixed with its index; an index outside the state
    // table shows only that prefix.
    if (State().flags.detailedDebug) text += std::to_string(index) + ":";
    if (index >= 1 && index <= schema.stateCount()) text += schema.states[static_cast<std::size_t>(index)];
    text += "      ";
  }
  return text;
}

}  // namespace

void PrintCompiledSchema() {
  BlankLineThenLine("\r\nCOMPILED SCHEMA:");
  for (std::int32_t n = 1; n <= State().schema.statementCount(); ++n) PrintEventStatement(n);
  BlankLineThenLine("COMPILED SCHEMA END");
}

void PrintEventStatement(std::int32_t number) {
  const CompiledSchema& schema = State().schema;
  if (number > kStatementTableBound) RaiseError2064("Event number is greated than Ubound_es_M.");
  if (number > schema.statementCount()) RaiseError2064("Event number is greated than events' quantity.");
  // The range checks come first, so 0 or a negative number passes them and prints nothing.
  if (number < 1) return;
  const EventStatement& statement = schema.statements[static_cast<std::size_t>(number)];
  WriteLine("");
  WriteLine("EVENT-STATEMENT " + std::to_string(number));
  WriteRaw("     nest  ");
  WriteLine(NestPatternText(statement));
  WriteRaw("  pattern  ");
  WriteRaw(TokenDisplayForm(statement.pattern) + Alphabet::kClusterSeparator + statement.eventType);
  if (statement.patternIsV) WriteRaw("/V");
  WriteLine("");
  WriteRaw("    scope  ");
  WriteRaw(statement.scope);
  // A firstAction of 0 means the statement has no actions, so no queue line is written.
  if (statement.firstAction == 0) {
    WriteLine(" ");
    return;
  }
  WriteLine("");
  WriteRaw("    queue  ");
  if (State().flags.detailedDebug) {
    WriteRaw(" :" + std::to_string(statement.firstAction) + "::::" + std::to_string(statement.lastAction) + ":");
  }
  // Rows are clamped to 1..actionCount, so a range reaching past the action table prints only the
  // rows that exist.
  const std::int32_t last = std::min(statement.lastAction, schema.actionCount());
  for (std::int32_t k = std::max(statement.firstAction, 1); k <= last; ++k) {
    Yield();
    WriteLine(EscapedForm(FormatActionRecord(schema.actions[static_cast<std::size_t>(k)])));
  }
  WriteLine(" ");
}

}  // namespace tralvex
