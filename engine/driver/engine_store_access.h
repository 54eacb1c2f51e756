#pragma once

// The store an engine object is a handle on, for the engine's free functions
// that take an engine: they enter it (StoreEntry) as the engine's own calls do.

#include "engine/base/engine_state.h"
#include "tralvex/converter_engine.h"

namespace tralvex {

struct EngineStoreAccess {
  static EngineState& StoreOf(const ConverterEngine& engine) { return *engine.store_; }
};

}  // namespace tralvex
