/*
 * Turns engine failures into thrown EngineError values and keeps one saved error in the
 * diagnostics state. SaveError overwrites that pair, and ReRaiseSaved throws it again with context
 * appended. CaughtError maps whatever is being handled back to an EngineError.
 */
#include "engine/diagnostics/errors.h"

#include <exception>
#include <new>

#include "engine/base/engine_state.h"

namespace tralvex {

void RaiseError2048(const std::string& message) { throw EngineError(kErrEndText, message); }
void RaiseError2064(const std::string& message) { throw EngineError(kErrStopAll, message); }
void RaiseNumbered(const std::string& message, std::int32_t number) { throw EngineError(number, message); }

void SaveError(std::int32_t number, const std::string& description) {
  State().diag.savedNumber = number;
  State().diag.savedDescription = description;
}

void ReRaiseSaved(const std::string& context) {
  const Diagnostics& d = State().diag;
  throw EngineError(d.savedNumber, d.savedDescription + "\r\n" + context);
}

void RaiseTypeMismatch() { throw EngineError(kErrTypeMismatch, "Type mismatch"); }
void RaiseOverflow() { throw EngineError(kErrOverflow, "Overflow"); }
void RaiseDivisionByZero() { throw EngineError(kErrDivisionByZero, "Division by zero"); }
void RaiseInvalidCall() { throw EngineError(kErrInvalidCall, "Invalid procedure call or argument"); }
void RaiseFileError(std::int32_t number, const std::string& description) { throw EngineError(number, description); }

EngineError CaughtError() {
  // The bare rethrow needs an active exception, so this must run inside a catch block; otherwise
  // std::terminate is called.
  try {
    throw;
  } catch (const EngineError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return EngineError(kErrOutOfMemory, "Out of memory");
  } catch (const std::exception& e) {
    return EngineError(kErrInternal, std::string("Internal error: ") + e.what());
  } catch (...) {
    return EngineError(kErrInternal, "Internal error");
  }
}

}  // namespace tralvex
