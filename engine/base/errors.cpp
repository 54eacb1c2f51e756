/*
 * Throws EngineError for engine failures: fixed numbers for the host-style failures and caller
 * messages for two numbered kinds. SaveError keeps a number and description in the engine state,
 * and ReRaiseSaved throws them again with context added.
 */
#include "engine/base/errors.h"

#include "engine/base/engine_state.h"

namespace tralvex {

void RaiseError2048(const std::string& message) { throw EngineError(kErrEndText, message); }
void RaiseError2064(const std::string& message) { throw EngineError(kErrStopAll, message); }

void SaveError(std::int32_t number, const std::string& description) {
  State().diag.savedNumber = number;
  State().diag.savedDescription = description;
}

void ReRaiseSaved(const std::string& context) {
  const Diagnostics& d = State().diag;
  // The state is read at throw time, so this raises whatever the last SaveError stored.
  throw EngineError(d.savedNumber, d.savedDescription).WithContext(context);
}

void RaiseTypeMismatch() { throw EngineError(kErrTypeMismatch); }
void RaiseOverflow() { throw EngineError(kErrOverflow); }
void RaiseDivisionByZero() { throw EngineError(kErrDivisionByZero); }
void RaiseInvalidCall() { throw EngineError(kErrInvalidCall); }

}  // namespace tralvex
