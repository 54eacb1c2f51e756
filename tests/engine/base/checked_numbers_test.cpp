/*
 * Checks the number conversions: text to a 32-bit whole number with half-to-even rounding, text to
 * double, and radix literals. Each bad input must raise an EngineError with its number and
 * description.
 */
#include "engine/base/checked_numbers.h"

#include <gtest/gtest.h>

#include "support/raised.h"

namespace tralvex {
namespace {

using testing_support::Raised;

// Halves go to the even neighbour, also below zero, so -2.5 gives -2 and not -3.
TEST(CheckedNumbers, WholeNumbersRoundHalfToEven) {
  EXPECT_EQ(ToWholeNumber("2.5"), 2);
  EXPECT_EQ(ToWholeNumber("3.5"), 4);
  EXPECT_EQ(ToWholeNumber("-2.5"), -2);
  EXPECT_EQ(ToWholeNumber("2147483647"), 2147483647);
}

TEST(CheckedNumbers, FailuresAreNumbered) {
  struct Case {
    const char* what;
    EngineError raised;
    int number;
    const char* description;
  };
  // 2147483648 is one past the largest value accepted above, and nine hex digits need more than 32
  // bits.
  const Case cases[] = {
      {"not a number", Raised([] { ToWholeNumber("abc"); }), 13, "Type mismatch"},
      {"too large", Raised([] { ToWholeNumber("2147483648"); }), 6, "Overflow"},
      {"double of no number", Raised([] { ToDouble("1e"); }), 13, "Type mismatch"},
      {"radix beyond 32 bits", Raised([] { ReadRadixLiteral("100000000", 16); }), 6, "Overflow"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.raised.number(), c.number) << c.what;
    EXPECT_EQ(c.raised.description(), c.description) << c.what;
  }
  EXPECT_EQ(ToDouble(" 1.5 "), 1.5);
  // 17 in base 8 is 1*8+7 = 15. Blanks around a double are accepted.
  EXPECT_EQ(ReadRadixLiteral("17", 8), 15);
}

}  // namespace
}  // namespace tralvex
