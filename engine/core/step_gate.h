#pragma once

// The step gate between engine steps, and the throttled host yield.

namespace tralvex {

// True when the current activity must end (end of text set).
bool StepGate();
// Lets the host's pending events run; throttled so that it costs little.
void Yield();

}  // namespace tralvex
