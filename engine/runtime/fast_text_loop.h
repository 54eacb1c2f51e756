#pragma once

// The per-token fast path of the text loop: steps that the general routines
// would take, run by the fast scan (fast_scan.h), dispatch (fast_dispatch.h),
// row runner (fast_row_runner.h) and the result window (result_window.h).

#include "engine/base/engine_state.h"
#include "engine/runtime/fast_dispatch.h"
#include "engine/runtime/fast_row_runner.h"
#include "engine/runtime/fast_scan.h"
#include "engine/runtime/result_window.h"

namespace tralvex {

// Runs steps of the text loop (the queued actions, one token, its
// recognition, the step gate) on the per-token fast path for as long as
// nothing needs the general routines. Every step is the one the general
// routines would take, with the same step gates; what the fast path cannot
// do itself it hands to them at the point it reached.
// True when a step gate ended the text; false when the caller goes on with
// steps of its own (nothing was run if the fast path did not apply).
bool RunFastTextSteps();

// The fast path's steps over the engine store, for one call of RunFastTextSteps.
class FastTextSteps {
 public:
  explicit FastTextSteps(EngineState& s);

  // False when the fast path does not apply at all.
  bool Applies() { return Refresh(); }
  bool Run();

  // The fast path applies (as of the last Refresh).
  bool allowed() const { return allowed_; }
  // Before a call of the general routines or the host: the token held as
  // texts and the result as long as what was written.
  void Leave() {
    token_.Store();
    result_.Close();
  }
  // Checked again after every call of the general routines and every yield
  // to the host, which may have changed anything; false when the fast path
  // no longer applies.
  bool Refresh();
  // The step gate proper, yield included; true when the text must end.
  bool GateNow();

 private:
  bool Steps();
  // Where the plain lane stopped: with a token read, whose first matching
  // statement it found, or before reading one.
  struct LaneStop {
    bool inHand = false;
    std::int32_t statement = -1;
  };
  LaneStop PlainLane(std::int32_t n, const StatementRows& first);
  void Recognise();
  bool RestOfPass();

  EngineState& s_;
  FastToken token_;
  ResultWindow result_;
  FastScan scan_;
  FastDispatch dispatch_;
  FastRowRunner rows_;
  bool allowed_ = false;
};

}  // namespace tralvex
