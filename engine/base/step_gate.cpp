#include "engine/base/step_gate.h"

#include <chrono>
#include <thread>

#include "engine/base/output.h"
#include "engine/base/stop_request.h"

namespace tralvex {

namespace {

using Clock = std::chrono::steady_clock;

// The host runs its events at most once per interval.
constexpr auto kYieldInterval = std::chrono::milliseconds(5);
// Keeps a suspended engine from burning a core between the host's events.
constexpr auto kSuspendedPause = std::chrono::milliseconds(1);

thread_local Clock::time_point lastHostYield{};

void HostYield() {
  EngineHost* host = State().output.host;
  if (host != nullptr) {
    FlushEcho();  // the host may show the console now
    host->ProcessEvents();
  }
  lastHostYield = Clock::now();
}

}  // namespace

namespace step_gate_detail {

void YieldDue() {
  yieldCalls = 0;
  TakeStopRequest();
  if (State().output.host == nullptr) return;
  if (Clock::now() - lastHostYield >= kYieldInterval) HostYield();
}

bool StepGateSlow() {
  TakeStopRequest();
  RunFlags& flags = State().flags;
  if (flags.endOfText) return true;
  if (flags.suspended) {
    // Waits until a step is granted, the suspension lifted or the text ended.
    // Without a host nobody could do any of that, so the engine runs on.
    HostYield();
    while (!flags.stepPermitted && flags.suspended && !flags.endOfText && State().output.host != nullptr) {
      std::this_thread::sleep_for(kSuspendedPause);
      HostYield();
      TakeStopRequest();
    }
    flags.stepPermitted = false;
  } else if (yieldCalls >= kCallsPerClockCheck) {
    YieldDue();
  }
  return flags.endOfText;
}

}  // namespace step_gate_detail

}  // namespace tralvex
