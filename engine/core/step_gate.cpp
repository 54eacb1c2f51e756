#include "engine/core/step_gate.h"

#include "engine/core/engine_state.h"

namespace tralvex {

void Yield() {}
bool StepGate() { return State().flags.endOfText; }

}  // namespace tralvex
