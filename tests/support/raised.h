#pragma once

// The EngineError a call raises, for tests that check number and description.

#include "tralvex/engine_error.h"

namespace tralvex::testing_support {

// Runs fn and returns the EngineError it raises (number 0 when none).
template <typename Fn>
EngineError Raised(Fn fn) {
  try {
    fn();
  } catch (const EngineError& e) {
    return e;
  }
  return EngineError(0, "");
}

}  // namespace tralvex::testing_support
