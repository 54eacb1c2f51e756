/*
 * ParseNumber checks the decimal grammar by hand before calling strtod, so strtod never sees
 * anything it would read differently. "&H" and "&O" literals go through RadixLiteral. WholeNumber
 * and FormatDouble convert in the other directions.
 */
#include "common/numeric_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tralvex {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c, int radix) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // A digit is valid only below the radix: in octal '8' gives 8 and is refused.
  return v < radix ? v : -1;
}

}  // namespace

std::optional<std::int32_t> RadixLiteral(std::string_view digits, int radix) {
  std::uint64_t value = 0;
  std::size_t count = 0;
  for (char c : digits) {
    const int d = DigitValue(c, radix);
    if (d < 0) break;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    // The check runs after each digit, so the 64-bit value never holds more than a 32-bit value
    // times the radix plus a digit.
    if (value > 0xFFFFFFFFull) return std::nullopt;
    ++count;
  }
  // With no valid digit the result is 0, not nothing.
  if (count == 0) return 0;
  // A value up to 0xFFFF wraps into signed 16 bits: "FFFF" gives -1, "8000" gives -32768, and
  // "10000" gives 65536. A value above 0x7FFFFFFF wraps negative, so "FFFFFFFF" gives -1.
  if (value <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<double> ParseNumber(std::string_view text) {
  std::string_view t = Trim(text);
  if (t.size() >= 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
    const int radix = (t[1] == 'H' || t[1] == 'h') ? 16 : 8;
    std::string_view digits = t.substr(2);
    // Eight hex digits make 32 bits and eleven octal digits 33 bits; RadixLiteral rejects a value
    // that does not fit.
    if (digits.empty() || digits.size() > (radix == 16 ? 8u : 11u)) return std::nullopt;
    for (char c : digits)
      if (DigitValue(c, radix) < 0) return std::nullopt;
    const std::optional<std::int32_t> value = RadixLiteral(digits, radix);
    if (!value) return std::nullopt;
    return static_cast<double>(*value);
  }
  // This accepts ".5", "5." and "-1e3"; "e3", "." and "1e" fail.
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < t.size() && IsDigit(t[j])) ++j, ++expDigits;
    if (expDigits == 0) return std::nullopt;
    i = j;
  }
  if (i != t.size()) return std::nullopt;
  // A string_view need not end in NUL, and strtod reads up to one, so a copy is taken.
  const std::string copy(t);
  const double value = std::strtod(copy.c_str(), nullptr);
  // Overflow such as "1e400" gives infinity and is refused.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int32_t> WholeNumber(double value) {
  // Under the default rounding mode, 2.5 rounds to 2 and 3.5 to 4.
  const double rounded = std::nearbyint(value);  // default rounding: half to even
  // The comparison is written as a negation so that NaN fails as well.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

std::string FormatDouble(double value) {
  // Negative zero also prints as "0" rather than "-0".
  if (value == 0) return "0";
  char buffer[64];
  // %G drops trailing zeros and uses exponent form for exponents below -4 or at 15 and above: 1e20
  // gives "1E+20" and 0.5 gives "0.5".
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return buffer;
}

}  // namespace tralvex
