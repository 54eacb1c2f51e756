#pragma once

#include <string>

#include "engine/base/engine_state.h"

namespace tralvex {

// Reads one token at the current position of `s` into the token text and
// type; a non-empty upTo reads the text up to that string.
void FindToken(EngineState& s, const std::string& upTo);

}  // namespace tralvex
