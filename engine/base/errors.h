#pragma once

// Raising numbered failures, and the saved error that a catching routine
// keeps. The numbers and the failure type are public (tralvex/engine_error.h).

#include <cstdint>
#include <string>

#include "tralvex/engine_error.h"

namespace tralvex {

[[noreturn]] void RaiseError2048(const std::string& message);
[[noreturn]] void RaiseError2064(const std::string& message);
// Raises the saved error again with CR LF + context appended to its description.
[[noreturn]] void ReRaiseSaved(const std::string& context);
// Stores number and description as the saved error.
void SaveError(std::int32_t number, const std::string& description);
// Host failures with their standard descriptions.
[[noreturn]] void RaiseTypeMismatch();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseInvalidCall();

}  // namespace tralvex
