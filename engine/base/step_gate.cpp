#include "engine/base/step_gate.h"

#include <chrono>
#include <thread>

#include "engine/base/output.h"
#include "engine/base/stop_request.h"

namespace tralvex {

namespace {

// The host runs its events at most once per interval.
constexpr auto kYieldInterval = std::chrono::milliseconds(5);
// Keeps a suspended engine from burning a core between the host's events.
constexpr auto kSuspendedPause = std::chrono::milliseconds(1);

void HostYield() {
  EngineState& s = State();
  if (s.output.host != nullptr) {
    FlushEcho();  // the host may show the console now
    s.output.host->ProcessEvents();
  }
  s.gate.lastHostYield = std::chrono::steady_clock::now();
}

}  // namespace

namespace step_gate_detail {

void YieldDue() {
  EngineState& s = State();
  s.gate.yieldCalls = 0;
  TakeStopRequest();
  if (s.output.host == nullptr) return;
  if (std::chrono::steady_clock::now() - s.gate.lastHostYield >= kYieldInterval) HostYield();
}

bool StepGateSlow() {
  TakeStopRequest();
  EngineState& s = State();
  RunFlags& flags = s.flags;
  if (flags.endOfText) return true;
  if (flags.suspended) {
    // Waits until a step is granted, the suspension lifted or the text ended.
    // Without a host nobody could do any of that, so the engine runs on.
    HostYield();
    while (!flags.stepPermitted && flags.suspended && !flags.endOfText && s.output.host != nullptr) {
      std::this_thread::sleep_for(kSuspendedPause);
      HostYield();
      TakeStopRequest();
    }
    flags.stepPermitted = false;
  } else if (s.gate.yieldCalls >= kCallsPerClockCheck) {
    YieldDue();
  }
  return flags.endOfText;
}

}  // namespace step_gate_detail

}  // namespace tralvex
