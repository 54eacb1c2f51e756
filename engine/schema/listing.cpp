#include "engine/schema/listing.h"

#include <algorithm>
#include <string>

#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/escapes.h"
#include "engine/schema/state_registry.h"

namespace tralvex {

namespace {

constexpr std::int32_t kStatementTableBound = 1000;

std::string StateOperand(const ActionRecord& record) {
  const CompiledSchema& schema = State().schema;
  const std::int32_t index = record.stateIndex;
  if (index < 1) return record.operand1 + "(not indexed yet) ";
  if (index <= schema.stateCount()) {
    std::string text = schema.states[static_cast<std::size_t>(index)];
    if (State().flags.detailedDebug) {
      text += '(';
      text += std::to_string(index);
      text += ')';
    }
    return text;
  }
  return "(exception: state index" + std::to_string(index) + " is greater than indexed states number.)";
}

std::string NestPatternText(const EventStatement& statement) {
  const CompiledSchema& schema = State().schema;
  std::string text;
  for (const std::int32_t index : statement.nest) {
    Yield();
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
  if (statement.firstAction == 0) {
    WriteLine(" ");
    return;
  }
  WriteLine("");
  WriteRaw("    queue  ");
  if (State().flags.detailedDebug) {
    WriteRaw(" :" + std::to_string(statement.firstAction) + "::::" + std::to_string(statement.lastAction) + ":");
  }
  const std::int32_t last = std::min(statement.lastAction, schema.actionCount());
  for (std::int32_t k = std::max(statement.firstAction, 1); k <= last; ++k) {
    Yield();
    WriteLine(EscapedForm(FormatActionRecord(schema.actions[static_cast<std::size_t>(k)])));
  }
  WriteLine(" ");
}

std::string FormatActionRecord(const ActionRecord& record) {
  const bool stateShift = IsStateShift(record, State().alphabet);
  std::string text = "  " + record.kind + "   ";
  text += stateShift ? StateOperand(record) : record.operand1;
  if (record.operand1Mode != "p") text += "/" + record.operand1Mode;
  text += "." + record.actionType + "." + record.target + ".";
  if (!(record.operand2.empty() && record.operand2Mode == "p")) {
    text += record.operand2;
    if (record.operand2Mode != "p") text += "/" + record.operand2Mode;
  }
  if (stateShift) text += "  state_shift=" + std::to_string(record.nestShift);
  return text;
}

void IndentedTrace(const std::string& text, bool withLineEnd) {
  const std::int32_t depth = std::max<std::int32_t>(State().nest.depth, 0);
  std::string prefix = "\r\n\t\t\t. ";
  prefix.append(static_cast<std::size_t>(depth) * 2, ' ');
  std::string shown = CaretForm(text);
  if (withLineEnd) shown.insert(0, "^r^n");
  std::string out;
  out.reserve(shown.size() + prefix.size());
  std::size_t from = 0;
  for (std::size_t at = shown.find("^r^n"); at != std::string::npos; at = shown.find("^r^n", from)) {
    out.append(shown, from, at - from);
    out += prefix;
    from = at + 4;
  }
  out.append(shown, from, std::string::npos);
  WriteRaw(out);
}

}  // namespace tralvex
