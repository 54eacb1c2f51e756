#pragma once

// Numbers written as text: the numeric test, whole-number conversion with
// half-to-even rounding, and the shortest decimal form of a double.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tralvex {

// Decimal digits with optional sign, decimal point and exponent, blanks
// around allowed, or "&H" / "&O" literals. At least one digit is needed.
std::optional<double> ParseNumber(std::string_view text);
// Rounds half to even; raises 13 "Type mismatch" for a non-number and
// 6 "Overflow" outside the 32-bit range.
std::int32_t ToWholeNumber(std::string_view text);
// Raises 13 for a non-number.
double ToDouble(std::string_view text);
// Shortest form with at most 15 significant digits ("2.5", "1E+20").
std::string FormatDouble(double value);
// Octal or hexadecimal digits read as far as they are valid; a value that
// fits in 16 bits is a signed 16-bit number, one that fits in 32 a signed 32-bit one.
std::int32_t ReadRadixLiteral(std::string_view digits, int radix);

}  // namespace tralvex
