#pragma once

// The row runner of the per-token fast loop: takes the statement that the
// dispatch found as recognition takes it, and runs its action rows as
// proc_Queue would run them off the queue, with the same step gates. A
// statement recognised with the queue empty stays pending: its rows run
// straight from the action table and are queued only if anything else has
// to see them. Rows it cannot run itself go to the general routines at the
// point reached.

#include <cstdint>
#include <string_view>

#include "engine/base/engine_state.h"
#include "engine/runtime/decoded_rows.h"
#include "engine/runtime/fast_dispatch.h"
#include "engine/runtime/fast_scan.h"
#include "engine/runtime/result_window.h"

namespace tralvex {

class FastTextSteps;

// The step gates the fast loop passes: the gate itself is two flag tests and
// this countdown. A gate is due every kGatesPerYield gates, and at the next
// one after anything that may have ended the text or suspended the engine.
class GateCountdown {
 public:
  // Step gates between two looks at the clock (and the host's events).
  static constexpr int kGatesPerYield = 2048;

  bool Due() { return --left_ <= 0; }
  void Attention() { left_ = 1; }
  void Restart() { left_ = kGatesPerYield; }
  void RestartIfSpent() {
    if (left_ <= 0) left_ = kGatesPerYield;
  }
  // Passes `gates` gates at once when none of them is due.
  bool PassIfNoneDue(int gates) {
    if (left_ <= gates) return false;
    left_ -= gates;
    return true;
  }

 private:
  int left_ = kGatesPerYield;
};

class FastRowRunner {
 public:
  FastRowRunner(EngineState& s, FastTextSteps& loop, FastToken& token, ResultWindow& result, FastDispatch& dispatch)
      : s_(s), loop_(loop), token_(token), result_(result), dispatch_(dispatch) {}

  // After the general routines or the host ran.
  void Refresh(DecodedRows& rows) {
    rows_ = &rows;
    outputDirect_ = OutputIsDirect(s_);
  }

  GateCountdown& gates() { return gates_; }

  // Recognises the token: the statement the dispatch finds is taken as
  // proc_Instruction takes it, else proc_Instruction runs. `mayDefer`: the
  // queue is empty, so the rows may stay pending.
  void Recognise(bool mayDefer = false) { Take(dispatch_.FirstMatch(token_), mayDefer); }
  // Recognition of the token with its first matching statement n (-1: only
  // the general routine can tell) known already.
  void Take(std::int32_t n, bool mayDefer);

  bool HasPending() const { return pending_ != 0; }
  // The pending rows, as proc_Queue would run them off the queue: a gate
  // before each and one after the last. A row that is not for the fast
  // path, or a gate that is due, puts the rest on the queue for proc_Queue.
  [[gnu::always_inline]] void RunPending() {
    const StatementRows& e = rows_->statement(pending_);
    pending_ = 0;
    // Plain rows with none of their gates due run without looking at them.
    const std::int32_t gates = e.count + 1;  // one before each row, one after the last
    if (outputDirect_ && e.plain && gates_.PassIfNoneDue(gates)) {
      for (std::int32_t a = e.first; a <= e.last; ++a) {
        s_.queue.lastTakenAction = a;
        RunPlainRow(a);
      }
      return;
    }
    RunPendingRows(e);
  }
  // Queues the pending rows as recognition would have: last to first.
  void QueuePending() {
    if (pending_ == 0) return;
    const StatementRows& t = rows_->statement(pending_);
    pending_ = 0;
    QueueRows(t.first, t.last);
  }

  // Runs the queue until it is empty or a gate ends the text; entries the
  // fast path does not run itself go, with the rest of the queue, to proc_Queue.
  void RunQueue();

  // --- for the plain lane (fast_text_loop.cpp) ---

  // Statement n when a pass of the text loop would take it without the
  // queue: no rows, or plain rows that stay pending and run straight into
  // the result; null otherwise.
  const StatementRows* LaneStatement(std::int32_t n) const {
    const StatementRows& t = rows_->statement(n);
    return t.first == 0 || (t.deferrable && t.plain && outputDirect_) ? &t : nullptr;
  }
  // The rows of a LaneStatement, with their gates passed already.
  [[gnu::always_inline]] void RunPlainRows(const StatementRows& t) {
    for (std::int32_t a = t.first; a <= t.last; ++a) RunPlainRow(a);
  }

 private:
  void RunPendingRows(const StatementRows& e);
  bool RowRunsFast(std::int32_t action, RowOp op) const;
  void RaiseInPlace();
  // The loop's step gate proper; true when the text must end.
  bool GateNow();
  void GeneralQueue();
  bool RunsFast(const QueueEntry& entry) const;
  void RunRow(std::int32_t action);
  bool RaisedEvent(std::int32_t slot);
  void QueueRaisedToken(std::int32_t action);

  // A row of a plain statement: inlined into the loop over its rows, where
  // a call would cost more than most of them.
  [[gnu::always_inline]] void RunPlainRow(std::int32_t action) {
    switch (rows_->op(action)) {
      case RowOp::OutputToken:
        return result_.Emit(token_.Text());
      case RowOp::OutputLiteral:
        return result_.Emit(s_.schema.actions[static_cast<std::size_t>(action)].operand1);
      default:
        return RunRow(action);
    }
  }

  // Rows of a statement, last to first; a row raising the token again is
  // completed with the token now.
  void QueueRows(std::int32_t first, std::int32_t last) {
    auto& entries = s_.queue.entries;
    for (std::int32_t a = last; a >= first; --a) {
      if (rows_->op(a) == RowOp::RaiseToken) QueueRaisedToken(a);
      else entries.push_back(QueueEntry{a, -1});
    }
  }

  EngineState& s_;
  FastTextSteps& loop_;
  FastToken& token_;
  ResultWindow& result_;
  FastDispatch& dispatch_;
  DecodedRows* rows_ = nullptr;
  GateCountdown gates_;
  std::int32_t pending_ = 0;   // the pending statement, or 0 for none
  bool raisingInPlace_ = false;  // RaiseInPlace runs the rows it deferred
  bool outputDirect_ = false;  // OutputIsDirect: only general rows change it
};

inline void FastRowRunner::RunPendingRows(const StatementRows& e) {
  for (std::int32_t a = e.first; a <= e.last; ++a) {
    const RowOp op = rows_->op(a);
    if (op == RowOp::RaiseToken && e.raisesInPlace && !gates_.Due()) return RaiseInPlace();
    if (!RowRunsFast(a, op) || gates_.Due()) {
      QueueRows(a, e.last);
      return GeneralQueue();
    }
    s_.queue.lastTakenAction = a;
    RunRow(a);
  }
  if (gates_.Due()) GateNow();
}

// Whether the fast path runs a row of the given operation.
inline bool FastRowRunner::RowRunsFast(std::int32_t action, RowOp op) const {
  switch (op) {
    case RowOp::Shift:
      return ShiftIsSafe(s_, s_.schema.actions[static_cast<std::size_t>(action)]);
    case RowOp::OutputToken:
    case RowOp::OutputLiteral:
      return OutputIsDirect(s_);
    case RowOp::ChangeTokenCase:
    case RowOp::End:
    case RowOp::Nothing:
      return true;
    case RowOp::General:
    case RowOp::RaiseToken:
      return false;
  }
  return false;
}

}  // namespace tralvex
