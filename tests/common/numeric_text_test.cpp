#include "common/numeric_text.h"

#include <gtest/gtest.h>

namespace tralvex {
namespace {

TEST(NumericText, ParsesWhatReadsAsANumber) {
  struct Case { const char* text; std::optional<double> value; };
  const Case cases[] = {
      {"12", 12}, {" -3.5 ", -3.5}, {"+.5", 0.5}, {"1e3", 1000}, {"&HFF", 255}, {"&HFFFF", -1},
      {"&O17", 15}, {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
      {"1e", std::nullopt}, {"12ab", std::nullopt}, {"&H", std::nullopt}, {"&HG", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(NumericText, WholeNumbersRoundHalfToEven) {
  EXPECT_EQ(WholeNumber(2.5), 2);
  EXPECT_EQ(WholeNumber(3.5), 4);
  EXPECT_EQ(WholeNumber(-2.5), -2);
  EXPECT_EQ(WholeNumber(2147483647), 2147483647);
  EXPECT_EQ(WholeNumber(-2147483648.4), -2147483647 - 1);
  EXPECT_EQ(WholeNumber(2147483648.0), std::nullopt);
}

TEST(NumericText, RadixLiteralsUpToThirtyTwoBits) {
  EXPECT_EQ(RadixLiteral("FF", 16), 255);
  EXPECT_EQ(RadixLiteral("FFFF", 16), -1);
  EXPECT_EQ(RadixLiteral("12x", 8), 10);
  EXPECT_EQ(RadixLiteral("x", 8), 0);
  EXPECT_EQ(RadixLiteral("100000000", 16), std::nullopt);
}

TEST(NumericText, FormatsShortestWithFifteenDigits) {
  EXPECT_EQ(FormatDouble(2.5), "2.5");
  EXPECT_EQ(FormatDouble(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(FormatDouble(1e20), "1E+20");
  EXPECT_EQ(FormatDouble(2147483648.0), "2147483648");
  EXPECT_EQ(FormatDouble(0.1 + 0.2), "0.3");
  EXPECT_EQ(FormatDouble(-4), "-4");
}

}  // namespace
}  // namespace tralvex
