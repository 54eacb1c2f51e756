#include "engine/base/engine_state.h"

namespace tralvex::state_detail {

EngineState& CreateState() {
  static thread_local EngineState state;
  current = &state;
  return state;
}

}  // namespace tralvex::state_detail
