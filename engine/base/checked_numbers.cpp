/*
 * Turns the empty results of the numeric text readers into the engine's numbered failures. A
 * non-number raises a type mismatch, and a value beyond 32 bits raises an overflow.
 */
#include "engine/base/checked_numbers.h"

#include "common/numeric_text.h"
#include "engine/base/errors.h"

namespace tralvex {

double ToDouble(std::string_view text) {
  const std::optional<double> value = ParseNumber(text);
  if (!value) RaiseTypeMismatch();
  return *value;
}

std::int32_t ToWholeNumber(std::string_view text) {
  const std::optional<std::int32_t> value = WholeNumber(ToDouble(text));
  if (!value) RaiseOverflow();
  return *value;
}

std::int32_t ReadRadixLiteral(std::string_view digits, int radix) {
  const std::optional<std::int32_t> value = RadixLiteral(digits, radix);
  if (!value) RaiseOverflow();
  return *value;
}

}  // namespace tralvex
