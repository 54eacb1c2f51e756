#include "engine/runtime/fast_row_runner.h"

#include <string_view>

#include "engine/runtime/dialog.h"
#include "engine/runtime/fast_text_loop.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/operand_mode.h"
#include "engine/runtime/recognition.h"

namespace tralvex {

using namespace std::string_view_literals;

namespace {

// "U" or "L" of the token itself (not of a literal operand).
bool OfTheToken(const ActionRecord& row) {
  const char code = row.actionType[0];
  return (code == 'U' || code == 'L') && OperandIsTheToken(row);
}

}  // namespace

void FastRowRunner::Take(std::int32_t n, bool mayDefer) {
  if (n > 0) {
    const StatementRows& t = rows_->statement(n);
    if (t.first == 0) {
      ++s_.stats.dialogNumber;
      return;
    }
    if (mayDefer && t.deferrable) {
      ++s_.stats.dialogNumber;
      pending_ = n;
      if (t.count > s_.stats.maxQueue) s_.stats.maxQueue = t.count;
      return;
    }
    if (!t.otherEvents && QueueHasRoom(s_.queue, static_cast<std::size_t>(t.count))) {
      ++s_.stats.dialogNumber;
      QueueRows(t.first, t.last);
      const auto count = static_cast<std::int32_t>(s_.queue.entries.size());
      if (count > s_.stats.maxQueue) s_.stats.maxQueue = count;
      return;
    }
  }
  loop_.Leave();
  proc_Instruction(s_);
  loop_.Refresh();
}

// The last pending row raises the token again: the token, unchanged since
// it was recognised, is recognised once more where it is, as the raised
// copy would have been when it came off the queue; the queue then runs on.
// The queue is empty then, so the statement it answers may stay pending
// and run straight from the action table, unless it raises in place in turn
// (one level deep, so that raises passing a token on and on make no stack).
void FastRowRunner::RaiseInPlace() {
  s_.queue.lastTakenAction = 0;  // as for a record of the engine's own
  Recognise(!raisingInPlace_ && s_.queue.entries.empty());
  if (gates_.Due()) {
    QueuePending();
    if (loop_.GateNow()) return;
  }
  if (pending_ == 0) return RunQueue();
  raisingInPlace_ = true;
  RunPending();
  raisingInPlace_ = false;
}

void FastRowRunner::RunQueue() {
  auto& entries = s_.queue.entries;
  if (!s_.queue.skipMode.empty()) return GeneralQueue();
  for (;;) {
    if (!loop_.allowed()) return GeneralQueue();
    if (entries.empty()) {
      // proc_Queue asks the gate once more before it sees the queue empty.
      if (gates_.Due()) loop_.GateNow();
      return;
    }
    const QueueEntry top = entries.back();
    if (!RunsFast(top) || gates_.Due()) return GeneralQueue();
    entries.pop_back();
    s_.queue.lastTakenAction = top.action;  // the failure summary names its schema line
    if (top.owned >= 0) {
      if (RaisedEvent(top.owned)) return;
    } else {
      RunRow(top.action);
    }
  }
}

bool FastRowRunner::GateNow() { return loop_.GateNow(); }

void FastRowRunner::GeneralQueue() {
  loop_.Leave();
  proc_Queue(s_);
  loop_.Refresh();
}

bool FastRowRunner::RunsFast(const QueueEntry& entry) const {
  if (entry.owned >= 0) {
    // An event record the engine completed: it makes its text and type the token again.
    const ActionRecord& record = s_.queue.owned[static_cast<std::size_t>(entry.owned)];
    const Alphabet& alphabet = s_.alphabet;
    return record.kind == alphabet.Event && record.kind != "A"sv && record.kind != alphabet.StateEsc &&
           record.kind != alphabet.LateEvent && record.actionType != "a"sv &&
           OperandModeOf(record.operand1Mode) != OperandMode::Expanded &&
           OperandModeOf(record.operand2Mode) != OperandMode::Expanded;
  }
  // A queued row may come from the general routines, so it is decoded if need be.
  return RowRunsFast(entry.action, rows_->Decoded(s_, entry.action));
}

// A row that RowRunsFast accepted, so a decoded one.
void FastRowRunner::RunRow(std::int32_t action) {
  const ActionRecord& row = s_.schema.actions[static_cast<std::size_t>(action)];
  switch (rows_->op(action)) {
    case RowOp::Shift:
      StateShift(s_, row);
      break;
    case RowOp::OutputToken:
      result_.Emit(token_.Text());
      break;
    case RowOp::OutputLiteral:
      result_.Emit(row.operand1);
      break;
    case RowOp::ChangeTokenCase:
      if (OfTheToken(row) && token_.ChangeCaseOfPiece(row.actionType[0] == 'U')) break;
      token_.Store();
      ChangeTokenCase(s_, row);
      break;
    case RowOp::End:
      s_.flags.endOfText = true;
      gates_.Attention();
      break;
    case RowOp::Nothing:
    case RowOp::General:
    case RowOp::RaiseToken:
      break;
  }
}

// The raised event's text and type become the token, which is recognised
// at once; true when the gate after it ended the queue's run.
bool FastRowRunner::RaisedEvent(std::int32_t slot) {
  ActionRecord& record = s_.queue.owned[static_cast<std::size_t>(slot)];
  TextCursor& c = s_.cursor;
  c.tokenText.swap(record.operand1);  // the slot is free again: its texts are spare
  c.tokenType = record.actionType;
  s_.queue.freeSlots.push_back(slot);
  token_.HeldByCursor();
  Recognise();
  return gates_.Due() && loop_.GateNow();
}

// An event row raising the token again, completed with the token now.
void FastRowRunner::QueueRaisedToken(std::int32_t action) {
  token_.Store();
  const TextCursor& c = s_.cursor;
  const ActionRecord& compiled = s_.schema.actions[static_cast<std::size_t>(action)];
  ActionRecord& raised = PushOwnSlot(s_.queue);
  raised.kind = compiled.kind;
  raised.operand1 = c.tokenText;
  raised.actionType = c.tokenType;
  raised.target = compiled.target;
  raised.operand2 = compiled.operand2;
  raised.stateIndex = compiled.stateIndex;
  raised.nestShift = compiled.nestShift;
  raised.operand1Mode = kBareMode;
  raised.operand2Mode = kBareMode;
}

}  // namespace tralvex
