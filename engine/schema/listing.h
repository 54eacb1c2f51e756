#pragma once

// The compiled-schema listing.

#include <cstdint>
#include <string>

#include "engine/base/engine_state.h"

namespace tralvex {

void PrintCompiledSchema();
void PrintEventStatement(std::int32_t number);

}  // namespace tralvex
