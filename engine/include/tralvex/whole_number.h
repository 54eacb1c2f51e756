#pragma once

// The engine's reading of a whole number, for hosts that read numbers as
// schemas do.

#include <cstdint>
#include <string_view>

#include "tralvex/export.h"

namespace tralvex {

// Rounds half to even; raises 13 "Type mismatch" for a non-number and
// 6 "Overflow" outside the 32-bit range.
TRALVEX_API std::int32_t ToWholeNumber(std::string_view text);

}  // namespace tralvex
