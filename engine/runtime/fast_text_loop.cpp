#include "engine/runtime/fast_text_loop.h"

#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/runtime/decoded_rows.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/keyword_index.h"
#include "engine/runtime/recognition.h"
#include "engine/runtime/separator_index.h"
#include "engine/runtime/tokenizer.h"

namespace tralvex {

FastTextSteps::FastTextSteps(EngineState& s)
    : s_(s),
      token_(s.cursor),
      result_(s.output.resultText),
      scan_(s, result_),
      dispatch_(s),
      rows_(s, *this, token_, result_, dispatch_) {}

bool FastTextSteps::Run() {
  try {
    const bool ended = Steps();
    Leave();
    return ended;
  } catch (...) {
    Leave();
    throw;
  }
}

bool FastTextSteps::Refresh() {
  result_.Close();  // closed already; the echo read below decides whether one opens
  scan_.CheckLists();
  const RunFlags& f = s_.flags;
  const Settings& settings = s_.settings;
  rows_.gates().RestartIfSpent();
  if (f.endOfText || f.suspended) rows_.gates().Attention();
  allowed_ = !f.debug && !f.detailedDebug && !f.generalPath && !f.suspended && !f.endOfText &&
             !settings.each_char_is_separator && !SeparatorsNeedExpansion(s_) && !KeywordsNeedExpansion(s_);
  if (!allowed_) return false;
  DecodedRows& rows = CurrentDecodedRows(s_);
  const OutputBinding& out = s_.output;
  const bool consoleEcho =
      settings.output_text_to_console && (out.desktopMode ? out.console != nullptr : out.web != nullptr);
  result_.SetEcho(consoleEcho, consoleEcho && !out.desktopMode && !settings.block_html_encoding);
  scan_.ReadSettings(settings);
  dispatch_.Refresh(rows);
  rows_.Refresh(rows);
  return true;
}

bool FastTextSteps::GateNow() {
  rows_.gates().Restart();
  Leave();
  const bool ended = StepGateNow();
  Refresh();
  return ended;
}

// One pass of the text loop after another: the queued actions, one token,
// its recognition, the step gate.
bool FastTextSteps::Steps() {
  for (;;) {
    if (rows_.HasPending()) rows_.RunPending();
    else if (!s_.queue.entries.empty()) rows_.RunQueue();
    if (s_.flags.endOfText || !allowed_) return RestOfPass();
    if (!scan_.Read(token_)) {
      result_.Close();
      FindToken(s_, "");
      token_.HeldByCursor();
      scan_.ClearYield();
      Refresh();
      Recognise();
    } else if (scan_.yielded()) {
      scan_.ClearYield();
      Refresh();
      Recognise();
    } else if (!s_.queue.entries.empty()) {
      rows_.Recognise();
    } else {
      std::int32_t n = dispatch_.FirstMatch(token_);
      if (const StatementRows* lane = n > 0 ? rows_.LaneStatement(n) : nullptr) {
        const LaneStop stop = PlainLane(n, *lane);
        if (!stop.inHand) continue;
        n = stop.statement;
      }
      rows_.Take(n, true);
    }
    if (rows_.gates().Due()) {
      rows_.QueuePending();
      if (GateNow()) return true;
    }
    if (!allowed_) {
      rows_.QueuePending();
      return false;
    }
  }
}

// The token's recognition after the general routines or the host ran.
void FastTextSteps::Recognise() {
  if (allowed_) {
    rows_.Recognise(s_.queue.entries.empty());
  } else {
    Leave();
    proc_Instruction(s_);
  }
}

// The plain lane: whole passes of the text loop, from the token in hand on,
// while each token's statement is one that runs straight into the result
// (LaneStatement) and none of its gates is due. The passes' bookkeeping
// (the dialog number, the queue maximum, the last action taken) is settled
// when the lane is left; nothing else runs meanwhile, so nothing reads it
// before. `n`: the statement of the token in hand, `first` its rows. The lane stops with a
// token read that it has not recognised, or before reading one (where the
// scan would end, hand the token to FindToken or let the host run).
[[gnu::flatten]] FastTextSteps::LaneStop FastTextSteps::PlainLane(std::int32_t n, const StatementRows& first) {
  GateCountdown& gates = rows_.gates();
  std::int32_t dialogs = 0;
  std::int32_t maxQueue = s_.stats.maxQueue;
  std::int32_t lastRow = 0;
  LaneStop stop{true, n};
  const StatementRows* t = &first;
  // A pass with rows passes the gate after the token and one gate before
  // each row and after the last; one without rows only the first.
  while (gates.PassIfNoneDue(t->first == 0 ? 1 : t->count + 2)) {
    ++dialogs;
    if (t->first != 0) {
      if (t->count > maxQueue) maxQueue = t->count;
      rows_.RunPlainRows(*t);
      lastRow = t->last;
    }
    if (!scan_.Read(token_, true)) {
      stop.inHand = false;
      break;
    }
    n = stop.statement = dispatch_.FirstMatchOf(token_.kind(), token_.Piece());
    t = n > 0 ? rows_.LaneStatement(n) : nullptr;
    if (t == nullptr) break;
  }
  s_.stats.dialogNumber += dialogs;
  s_.stats.maxQueue = maxQueue;
  if (lastRow != 0) s_.queue.lastTakenAction = lastRow;
  s_.diag.statusLine.SetPosition(s_.cursor.tokenStartPosition);  // where the last Read began
  return stop;
}

// The rest of a pass through the general routines, from the token on.
bool FastTextSteps::RestOfPass() {
  Leave();
  FindToken(s_, "");
  proc_Instruction(s_);
  return StepGate();
}

bool RunFastTextSteps() {
  FastTextSteps steps(State());
  return steps.Applies() && steps.Run();
}

}  // namespace tralvex
