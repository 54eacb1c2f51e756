#include "common/letter_case.h"

#include <gtest/gtest.h>

namespace tralvex {
namespace {

TEST(LetterCase, AsciiAndUtf8Letters) {
  EXPECT_EQ(UpperCase("abc-XYZ 1"), "ABC-XYZ 1");
  EXPECT_EQ(LowerCase("ABC-xyz 1"), "abc-xyz 1");
  EXPECT_EQ(UpperCase("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");  // été
  EXPECT_EQ(LowerCase("\xC3\x89"), "\xC3\xA9");
}

TEST(LetterCase, BytesOutsideWellFormedUtf8AreUntouched) {
  const std::string bytes = std::string("a\xE9\xFF\xC3", 4) + std::string(1, '\0') + "b";
  EXPECT_EQ(UpperCase(bytes), std::string("A\xE9\xFF\xC3", 4) + std::string(1, '\0') + "B");
}

}  // namespace
}  // namespace tralvex
