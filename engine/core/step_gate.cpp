#include "engine/core/step_gate.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/core/engine_state.h"

namespace tralvex {

namespace {

using Clock = std::chrono::steady_clock;

// A host yield costs microseconds and a clock read tens of nanoseconds, so
// only every 64th call looks at the clock, and the host runs its events at
// most once per interval.
constexpr std::uint32_t kCallsPerClockCheck = 64;
constexpr auto kYieldInterval = std::chrono::milliseconds(5);
// Keeps a suspended engine from burning a core between the host's events.
constexpr auto kSuspendedPause = std::chrono::milliseconds(1);

struct YieldThrottle {
  std::uint32_t calls = 0;
  Clock::time_point last{};
};

thread_local YieldThrottle throttle;

void HostYield() {
  EngineHost* host = State().output.host;
  if (host != nullptr) host->ProcessEvents();
  throttle.last = Clock::now();
}

}  // namespace

void Yield() {
  if (++throttle.calls < kCallsPerClockCheck) return;
  throttle.calls = 0;
  if (State().output.host == nullptr) return;
  if (Clock::now() - throttle.last >= kYieldInterval) HostYield();
}

bool StepGate() {
  RunFlags& flags = State().flags;
  if (flags.endOfText) return true;
  if (flags.suspended) {
    // Waits until a step is granted, the suspension lifted or the text ended.
    // Without a host nobody could do any of that, so the engine runs on.
    HostYield();
    while (!flags.stepPermitted && flags.suspended && !flags.endOfText && State().output.host != nullptr) {
      std::this_thread::sleep_for(kSuspendedPause);
      HostYield();
    }
    flags.stepPermitted = false;
  } else {
    Yield();
  }
  return flags.endOfText;
}

}  // namespace tralvex
