#pragma once

// The step gate between engine steps, and the throttled host yield. Both run
// several times per token, so their common case is inline: a counter test
// and two flag tests; the clock and the host are reached out of line.

#include <cstdint>

#include "engine/base/engine_state.h"

namespace tralvex {

namespace step_gate_detail {

// A host yield costs microseconds and a clock read tens of nanoseconds, so
// only every 64th call looks at the clock.
inline constexpr std::uint32_t kCallsPerClockCheck = 64;

// Resets the counter and lets the host run its events when it is due.
void YieldDue();
// The gate when the text has ended, the engine is suspended or a yield is due.
bool StepGateSlow();

}  // namespace step_gate_detail

// Lets the host's pending events run; throttled so that it costs little.
inline void Yield() {
  if (++State().gate.yieldCalls >= step_gate_detail::kCallsPerClockCheck) step_gate_detail::YieldDue();
}

// True when the current activity must end (end of text set).
inline bool StepGate() {
  EngineState& s = State();
  const RunFlags& flags = s.flags;
  if (flags.endOfText || flags.suspended || ++s.gate.yieldCalls >= step_gate_detail::kCallsPerClockCheck)
    return step_gate_detail::StepGateSlow();
  return false;
}

// The gate with the host's yield due now, for a caller that counts its own
// gates between yields.
inline bool StepGateNow() {
  State().gate.yieldCalls = step_gate_detail::kCallsPerClockCheck;
  return step_gate_detail::StepGateSlow();
}

}  // namespace tralvex
