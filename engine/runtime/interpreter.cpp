#include "engine/runtime/interpreter.h"

#include <cstdint>
#include <vector>

#include "common/letter_case.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/diagnostics/trace.h"
#include "engine/runtime/actions.h"
#include "engine/runtime/catch_report.h"
#include "engine/runtime/decoded_rows.h"
#include "engine/runtime/escape_expansion.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/nest_indent.h"
#include "engine/runtime/recognition.h"
#include "engine/runtime/skip_mode.h"
#include "engine/runtime/text_join.h"
#include "engine/runtime/tokenizer.h"

namespace tralvex {
namespace {

using namespace std::string_view_literals;

enum class Take { Entry, Nothing, QueueEmpty };

// Pops the next entry, honouring the skip mode that a comparison left;
// `entry` is set on Take::Entry.
Take TakeEntry(GlobalQueue& queue, const CompiledSchema& schema, ActionRecord& record, const ActionRecord*& entry) {
  const SkipMode mode = SkipModeOf(queue.skipMode);
  const bool dropTop = mode == SkipMode::DropTop;
  const bool dropNext = mode == SkipMode::DropNext;
  queue.skipMode.clear();
  auto& entries = queue.entries;
  if (entries.empty()) return Take::QueueEmpty;
  if (dropTop) {
    DropTopEntry(queue);  // the top entry is dropped unrun
    if (entries.empty()) return Take::Nothing;
    entry = TakeTopEntry(queue, schema, record);
    return Take::Entry;
  }
  entry = TakeTopEntry(queue, schema, record);
  if (dropNext && !entries.empty()) DropTopEntry(queue);  // the next one is dropped unrun
  return Take::Entry;
}

// Returns true when proc_Queue must end.
bool EventStep(EngineState& s, const ActionRecord& entry, const Operands& operands) {
  TextCursor& c = s.cursor;
  const bool late = entry.kind == s.alphabet.LateEvent;
  if (late && entry.actionType == "-"sv) {
    std::string text = std::move(c.tokenText);
    std::string type = std::move(c.tokenType);
    FindToken(s, "");
    c.tokenText = std::move(text);
    c.tokenType = std::move(type);
    return false;
  }
  if (late && entry.actionType == "+"sv) {
    FindToken(s, "");
    return false;
  }
  if (!(late && operands.op1->empty() && operands.mode1 != "P"sv)) c.tokenText = *operands.op1;
  c.tokenType = entry.actionType;
  if (c.tokenType == "a"sv) FindToken(s, "");
  proc_Instruction(s);
  return StepGate();
}

void TraceEntry(const ActionRecord& entry) {
  IndentedTrace(Join({"NEST= ", NestLine()}), true);
  IndentedTrace("  PROCESSING: ", true);
  IndentedTrace(FormatActionRecord(entry), false);
}

// Runs the top entry when it is a compiled row with a decoded operation;
// false when the general dispatch must take it.
bool RunDecodedEntry(EngineState& s, DecodedRows& decoded) {
  auto& entries = s.queue.entries;
  if (entries.empty() || !s.queue.skipMode.empty()) return false;
  const QueueEntry top = entries.back();
  if (top.owned >= 0) return false;
  const auto row = static_cast<std::size_t>(top.action);
  const RowOp op = decoded.Decoded(s, top.action);
  if (op == RowOp::General || op == RowOp::RaiseToken) return false;
  entries.pop_back();
  s.queue.lastTakenAction = top.action;  // the failure summary names its schema line
  const ActionRecord& entry = s.schema.actions[row];
  switch (op) {
    case RowOp::Shift:
      StateShift(s, entry);
      break;
    case RowOp::OutputToken:
      OutputText(s, s.cursor.tokenText);
      break;
    case RowOp::OutputLiteral:
      OutputText(s, entry.operand1);
      break;
    case RowOp::ChangeTokenCase:
      ChangeTokenCase(s, entry);
      break;
    case RowOp::End:
      s.flags.endOfText = true;
      break;
    case RowOp::Nothing:
    case RowOp::General:
    case RowOp::RaiseToken:
      break;
  }
  return true;
}

// One pass of the main loop; false when proc_Queue must return. A taken
// entry may be a row of the action table: nothing reads it after an action
// that compiles (and so may grow that table) has run.
// `viaGeneral` is set when the entry went through the general dispatch.
bool RunNextEntry(EngineState& s, ActionRecord& record, Operands& operands, DecodedRows* decoded,
                  bool& viaGeneral) {
  if (StepGate()) return false;
  if (decoded != nullptr && RunDecodedEntry(s, *decoded)) return true;
  viaGeneral = true;
  const ActionRecord* taken = nullptr;
  const Take outcome = TakeEntry(s.queue, s.schema, record, taken);
  if (outcome == Take::QueueEmpty) return false;
  if (outcome == Take::Nothing) return true;
  const ActionRecord& entry = *taken;
  if (s.flags.debug) TraceEntry(entry);
  const Alphabet& alphabet = s.alphabet;
  if (entry.kind == "A"sv || entry.kind == alphabet.StateEsc) {
    StateShift(s, entry);
  } else if (entry.kind == alphabet.Event || entry.kind == alphabet.LateEvent) {
    PrepareOperands(entry, operands);
    if (EventStep(s, entry, operands)) return false;
  } else if (entry.kind == alphabet.Action) {
    PrepareOperands(entry, operands);
    RunAction(s, entry, operands);
  } else {
    RaiseError2064("Unknown convert-time action `" + entry.kind + "`.");
  }
  return true;
}

}  // namespace

namespace {

// An operand of mode "V" is expanded and then counts as a quoted literal.
void PrepareOperand(const std::string& operand, const std::string& mode, std::string& expanded,
                    const std::string*& prepared, std::string_view& effectiveMode) {
  if (mode == "V"sv) {
    expanded = ExpandEscapes(operand);
    prepared = &expanded;
    effectiveMode = "P"sv;
  } else {
    prepared = &operand;
    effectiveMode = mode;
  }
}

}  // namespace

void PrepareOperands(const ActionRecord& entry, Operands& operands) {
  PrepareOperand(entry.operand1, entry.operand1Mode, operands.expanded1, operands.op1, operands.mode1);
  PrepareOperand(entry.operand2, entry.operand2Mode, operands.expanded2, operands.op2, operands.mode2);
}

void proc_Queue(EngineState& s) {
  ActionRecord record;  // holds a taken entry that has a record of its own
  Operands operands;
  // Traces and the general reference path take every entry through the
  // general dispatch; so does an entry after one that may have changed the
  // schema or the kind marks, until the rows are checked again.
  bool viaGeneral = true;
  DecodedRows* decodedRows = nullptr;
  for (;;) {
    DecodedRows* decoded = nullptr;
    if (!s.flags.debug && !s.flags.generalPath) {
      if (viaGeneral) decodedRows = &CurrentDecodedRows(s);
      viaGeneral = false;
      decoded = decodedRows;
    } else {
      viaGeneral = true;
    }
    try {
      if (!RunNextEntry(s, record, operands, decoded, viaGeneral)) return;
    } catch (...) {
      viaGeneral = true;
      const EngineError error = CaughtError();
      SaveError(error.number(), error.description());
      CatchReport(error.number(), error.description(), s.diag.statusLine, "proc_Queue");
      // A 2056 report has queued an "exc" event for the schema to answer.
      if (error.number() != kErrToEvent) return;
    }
  }
}

std::string ComputePendingBreak(const EngineState& s) {
  const std::string& indent = s.settings.indent;
  std::string pending = "\r\n";
  if (indent.empty()) return pending;
  const std::int32_t levels = IndentingLevels();
  pending.reserve(pending.size() + indent.size() * static_cast<std::size_t>(levels));
  for (std::int32_t i = 0; i < levels; ++i) pending += indent;
  return pending;
}

}  // namespace tralvex
