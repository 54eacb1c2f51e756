/*
 * Builds the texts the debug trace shows for engine state, and writes indented trace lines.
 * StateOperand and NestText look up state numbers in the 1-based state table of the current
 * store's compiled schema. Numbers outside that table are flagged in StateOperand and skipped in
 * NestText. FormatActionRecord joins a record's fields with dots, and shows the state name in
 * place of the raw operand when the record is a state shift. IndentedTrace works on the caret form
 * of its text and turns each CR LF marker into a new trace line, indented two blanks per nest
 * level.
 */
#include "engine/diagnostics/trace.h"

#include <algorithm>
#include <string>

#include "engine/base/engine_state.h"
#include "engine/base/output.h"
#include "engine/diagnostics/display_forms.h"

namespace tralvex {
namespace {

std::string StateOperand(const ActionRecord& record) {
  const CompiledSchema& schema = State().schema;
  const std::int32_t index = record.stateIndex;
  // An index of 0 or below means the record has no state number yet, so the raw operand is shown.
  if (index < 1) return record.operand1 + "(not indexed yet) ";
  // State numbers start at 1, so an index equal to stateCount is still valid.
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

std::string NestText(char afterEach) {
  const EngineState& s = State();
  std::string names;
  for (std::int32_t level = 1; level <= s.nest.depth; ++level) {
    const std::int32_t index = s.nest.levels[static_cast<std::size_t>(level)];
    // An out-of-range level still adds its separator, so the output always has depth separators;
    // for example, levels naming A and B give "A\nB\n".
    if (index >= 1 && index <= s.schema.stateCount()) names += s.schema.states[static_cast<std::size_t>(index)];
    names += afterEach;
  }
  return names;
}

}  // namespace

std::string NestNames() { return NestText('\n'); }
std::string NestLine() { return NestText(' '); }

std::string FormatActionRecord(const ActionRecord& record) {
  const bool stateShift = IsStateShift(record, State().alphabet);
  std::string text = "  " + record.kind + "   ";
  text += stateShift ? StateOperand(record) : record.operand1;
  // Mode "p" is left out of the text; any other mode follows the operand after a slash.
  if (record.operand1Mode != "p") text += "/" + record.operand1Mode;
  text += "." + record.actionType + "." + record.target + ".";
  // The second operand is left out only when it is empty and also in mode "p".
  if (!(record.operand2.empty() && record.operand2Mode == "p")) {
    text += record.operand2;
    if (record.operand2Mode != "p") text += "/" + record.operand2Mode;
  }
  if (stateShift) text += "  state_shift=" + std::to_string(record.nestShift);
  return text;
}

void IndentedTrace(const std::string& text, bool withLineEnd) {
  // A negative depth counts as 0, so the size_t count of blanks cannot wrap around.
  const std::int32_t depth = std::max<std::int32_t>(State().nest.depth, 0);
  std::string prefix = "\r\n\t\t\t. ";
  prefix.append(static_cast<std::size_t>(depth) * 2, ' ');
  std::string shown = CaretForm(text);
  // A leading marker makes the text start on a fresh indented trace line.
  if (withLineEnd) shown.insert(0, "^r^n");
  std::string out;
  out.reserve(shown.size() + prefix.size());
  std::size_t from = 0;
  for (std::size_t at = shown.find("^r^n"); at != std::string::npos; at = shown.find("^r^n", from)) {
    out.append(shown, from, at - from);
    out += prefix;
    // Skips the four marker characters; for example, "a^r^nb" becomes "a", then the prefix, then
    // "b".
    from = at + 4;
  }
  out.append(shown, from, std::string::npos);
  WriteRaw(out);
}

}  // namespace tralvex
