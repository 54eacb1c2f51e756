#include "engine/runtime/interpreter.h"

#include "engine/core/engine_state.h"
#include "engine/core/step_gate.h"
#include "engine/diagnostics/errors.h"
#include "engine/diagnostics/reports.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/escapes.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/interpreter_internal.h"
#include "engine/runtime/nest_indent.h"
#include "engine/runtime/text_join.h"
#include "engine/runtime/tokenizer.h"
#include "engine/schema/listing.h"

namespace tralvex {
namespace {

using namespace std::string_view_literals;

enum class Take { Entry, Nothing, QueueEmpty };

// Pops the next entry, honouring the skip mode that a comparison left;
// `entry` is set on Take::Entry.
Take TakeEntry(GlobalQueue& queue, ActionRecord& record, const ActionRecord*& entry) {
  const std::string_view mode = queue.skipMode;
  const bool dropTop = mode == "2"sv;
  const bool dropNext = mode == "1"sv;
  queue.skipMode.clear();
  auto& entries = queue.entries;
  if (entries.empty()) return Take::QueueEmpty;
  if (dropTop) {
    DropTopEntry(queue);  // the top entry is dropped unrun
    if (entries.empty()) return Take::Nothing;
    entry = TakeTopEntry(queue, record);
    return Take::Entry;
  }
  entry = TakeTopEntry(queue, record);
  if (dropNext && !entries.empty()) DropTopEntry(queue);  // the next one is dropped unrun
  return Take::Entry;
}

void StateShift(EngineState& s, const ActionRecord& entry) {
  Nest& nest = s.nest;
  const std::int64_t wanted = entry.kind == "A"sv ? std::int64_t{entry.nestShift}
                                                 : std::int64_t{nest.depth} + entry.nestShift;
  // An absolute depth is held to the same limit, so that no schema can make
  // the nest take all memory.
  if (wanted > kMaxNestDepth) RaiseError2064("Nest is greater than 1000000.");
  const std::int32_t depth = static_cast<std::int32_t>(std::max<std::int64_t>(wanted, 1));
  if (depth != nest.depth) ++nest.generation;
  nest.depth = depth;
  if (static_cast<std::size_t>(depth) >= nest.levels.size()) nest.levels.resize(static_cast<std::size_t>(depth) + 1, 0);
  if (entry.stateIndex == 0) RaiseError2064("Bug in Vantor: Unindexed State.");
  std::int32_t& level = nest.levels[static_cast<std::size_t>(depth)];
  if (entry.stateIndex != 1 && level != entry.stateIndex) {
    level = entry.stateIndex;
    ++nest.generation;
    NoteNestLevelChanged(nest, depth);
  }
  if (depth > s.stats.maxNestDepth) s.stats.maxNestDepth = depth;
}

// Returns true when proc_Queue must end.
bool EventStep(EngineState& s, const ActionRecord& entry, const Operands& operands) {
  TextCursor& c = s.cursor;
  const bool late = entry.kind == s.alphabet.LateEvent;
  if (late && entry.actionType == "-"sv) {
    std::string text = std::move(c.tokenText);
    std::string type = std::move(c.tokenType);
    FindToken("");
    c.tokenText = std::move(text);
    c.tokenType = std::move(type);
    return false;
  }
  if (late && entry.actionType == "+"sv) {
    FindToken("");
    return false;
  }
  if (!(late && operands.op1->empty() && operands.mode1 != "P"sv)) c.tokenText = *operands.op1;
  c.tokenType = entry.actionType;
  if (c.tokenType == "a"sv) FindToken("");
  proc_Instruction();
  return StepGate();
}

void TraceEntry(const ActionRecord& entry) {
  IndentedTrace(Join({"NEST= ", NestLine()}), true);
  IndentedTrace("  PROCESSING: ", true);
  IndentedTrace(FormatActionRecord(entry), false);
}

// One pass of the main loop; false when proc_Queue must return. A taken
// entry may be a row of the action table: nothing reads it after an action
// that compiles (and so may grow that table) has run.
bool RunNextEntry(EngineState& s, ActionRecord& record, Operands& operands) {
  if (StepGate()) return false;
  const ActionRecord* taken = nullptr;
  const Take outcome = TakeEntry(s.queue, record, taken);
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
    RunAction(entry, operands);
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

void proc_Queue() {
  EngineState& s = State();
  ActionRecord record;  // holds a taken entry that has a record of its own
  Operands operands;
  for (;;) {
    try {
      if (!RunNextEntry(s, record, operands)) return;
    } catch (...) {
      const EngineError error = CaughtError();
      SaveError(error.number(), error.description());
      CatchReport(error.number(), error.description(), s.diag.statusLine, "proc_Queue");
      // A 2056 report has queued an "exc" event for the schema to answer.
      if (error.number() != kErrToEvent) return;
    }
  }
}

std::string ComputePendingBreak() {
  const std::string& indent = State().settings.indent;
  std::string pending = "\r\n";
  if (indent.empty()) return pending;
  const std::int32_t levels = IndentingLevels();
  pending.reserve(pending.size() + indent.size() * static_cast<std::size_t>(levels));
  for (std::int32_t i = 0; i < levels; ++i) pending += indent;
  return pending;
}

}  // namespace tralvex
