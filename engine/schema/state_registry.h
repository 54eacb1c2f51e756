#pragma once

// The state registry: state names and their indexes, and the resolution of
// the target states of nest changes.

#include <cstdint>
#include <string>

#include "engine/base/engine_state.h"

namespace tralvex {

// Registry lookup; 0 when absent.
std::int32_t FindState(const std::string& name);
// Appends a name to the registry and returns its index; fails (9) beyond
// the registry's 1,012 names.
std::int32_t RegisterState(const std::string& name);

// Resolves the target states of every nest-change record.
void IndexStates();

}  // namespace tralvex
