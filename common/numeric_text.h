#pragma once

// Numbers written as text: the numeric test, whole-number conversion with
// half-to-even rounding, and the shortest decimal form of a double. A text
// that is no number or does not fit gives nothing; the engine words that as
// its numbered failures (checked_numbers.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tralvex {

// Decimal digits with optional sign, decimal point and exponent, blanks
// around allowed, or "&H" / "&O" literals. At least one digit is needed.
std::optional<double> ParseNumber(std::string_view text);
// Rounded half to even; nothing outside the 32-bit range.
std::optional<std::int32_t> WholeNumber(double value);
// Shortest form with at most 15 significant digits ("2.5", "1E+20").
std::string FormatDouble(double value);
// Octal or hexadecimal digits read as far as they are valid; a value that
// fits in 16 bits is a signed 16-bit number, one that fits in 32 a signed
// 32-bit one, and a larger one is nothing.
std::optional<std::int32_t> RadixLiteral(std::string_view digits, int radix);

}  // namespace tralvex
