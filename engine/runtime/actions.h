#pragma once

// The actions of kind SALPH_Action, decided by their action type.

#include "engine/base/engine_state.h"
#include "engine/runtime/interpreter.h"

namespace tralvex {

// Runs one entry of kind SALPH_Action.
void RunAction(EngineState& s, const ActionRecord& entry, const Operands& operands);

}  // namespace tralvex
