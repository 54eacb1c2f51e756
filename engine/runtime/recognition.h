#pragma once

// Event recognition: the current token against the event statements.

#include "engine/base/engine_state.h"

namespace tralvex {

// Finds the first statement that answers the current token and queues its
// actions (or reports the token as unrecognised).
void proc_Instruction(EngineState& s);

}  // namespace tralvex
