#pragma once

// A stop asked from outside the run (a signal handler or another thread):
// one lock-free flag per engine store, folded into the run flags where the
// step gate already leaves its fast path, so that it costs nothing per step.

#include <atomic>

#include "engine/base/engine_state.h"

namespace tralvex {

static_assert(std::atomic<bool>::is_always_lock_free, "a stop request must be safe from a signal handler");

// A pending request becomes the stop of command_stop. It stays set, as the
// stop does, until an engine object is created.
inline void TakeStopRequest() {
  EngineState& s = State();
  if (!s.stopRequest.requested.load(std::memory_order_relaxed)) return;
  RunFlags& flags = s.flags;
  flags.stop = true;
  flags.endOfText = true;
}

}  // namespace tralvex
