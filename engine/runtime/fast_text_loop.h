#pragma once

namespace tralvex {

// Runs steps of the text loop (the queued actions, one token, its
// recognition, the step gate) on the per-token fast path for as long as
// nothing needs the general routines. Every step is the one the general
// routines would take, with the same step gates; what the fast path cannot
// do itself it hands to them at the point it reached.
// True when a step gate ended the text; false when the caller goes on with
// steps of its own (nothing was run if the fast path did not apply).
bool RunFastTextSteps();

}  // namespace tralvex
