#include "engine/base/engine_state.h"

namespace tralvex {

namespace {

// The calling thread's own store; a thread that never reaches the engine
// never makes one.
thread_local std::shared_ptr<EngineState> threadStore;

}  // namespace

std::shared_ptr<EngineState> ThreadStore() {
  if (!threadStore) threadStore = std::make_shared<EngineState>();
  return threadStore;
}

namespace state_detail {

EngineState& CreateState() {
  EngineState& state = *ThreadStore();
  current = &state;
  return state;
}

}  // namespace state_detail

}  // namespace tralvex
