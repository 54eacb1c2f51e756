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
      FindToken("");
      token_.HeldByCursor();
      scan_.ClearYield();
      Refresh();
    } else if (scan_.yielded()) {
      scan_.ClearYield();
      Refresh();
    }
    if (allowed_) {
      rows_.Recognise(s_.queue.entries.empty());
    } else {
      Leave();
      proc_Instruction();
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

// The rest of a pass through the general routines, from the token on.
bool FastTextSteps::RestOfPass() {
  Leave();
  FindToken("");
  proc_Instruction();
  return StepGate();
}

bool RunFastTextSteps() {
  FastTextSteps steps(State());
  return steps.Applies() && steps.Run();
}

}  // namespace tralvex
