#pragma once

// Numbers read from text as the engine reads them, raising its numbered
// failures where common/numeric_text.h gives nothing.

#include <cstdint>
#include <string_view>

#include "tralvex/whole_number.h"

namespace tralvex {

// Raises 13 "Type mismatch" for a non-number.
double ToDouble(std::string_view text);
// RadixLiteral; raises 6 "Overflow" beyond 32 bits.
std::int32_t ReadRadixLiteral(std::string_view digits, int radix);

}  // namespace tralvex
