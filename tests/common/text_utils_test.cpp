/*
 * Checks the text helpers against tables of inputs and results: finding the nth occurrence of a
 * character in either direction, trimming blanks, counted replacement that does not overlap,
 * common prefix with or without case, a leading-digit test and a list filled from index 1.
 */
#include "common/text_utils.h"

#include <gtest/gtest.h>

namespace tralvex {
namespace {

TEST(TextUtils, FindNth) {
  // Positions are 1-based and 0 means not found. In a\b\c\d the backslashes sit at 2, 4 and 6, so
  // from 1 the third is at 6 and a fourth gives 0. Start 0 begins at the front going forwards and
  // at the end going backwards. Start 99 on a\b finds nothing forwards but counts back from the
  // end to 2.
  struct Case { const char* text; std::int64_t start; bool backwards; int n; std::int64_t found; };
  const Case cases[] = {
      {"a\\b\\c\\d", 1, false, 1, 2},  {"a\\b\\c\\d", 1, false, 3, 6}, {"a\\b\\c\\d", 3, false, 1, 4},
      {"a\\b\\c\\d", 0, false, 2, 4},  {"a\\b\\c\\d", 0, true, 1, 6},  {"a\\b\\c\\d", 5, true, 1, 4},
      {"a\\b\\c\\d", 5, true, 2, 2},   {"a\\b\\c\\d", 1, false, 4, 0}, {"", 1, false, 1, 0},
      {"a\\b", 99, false, 1, 0},       {"a\\b", 99, true, 1, 2},       {"a\\b", 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindNth('\\', c.text, c.start, c.backwards, c.n), c.found)
        << c.text << " start " << c.start << " n " << c.n << (c.backwards ? " backwards" : "");
  }
}

TEST(TextUtils, TrimSpacesTakesOnlySpacesFromBothEnds) {
  struct Case { const char* text; const char* trimmed; };
  // Only the blank character is removed, so tabs, CR and LF at either end stay: " \r\nx\n " loses
  // just its outer blanks.
  const Case cases[] = {
      {"  a b  ", "a b"}, {"a", "a"}, {"", ""}, {"    ", ""}, {"\ta \t", "\ta \t"}, {" \r\nx\n ", "\r\nx\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimSpaces(c.text), c.trimmed) << '[' << c.text << ']';
}

TEST(TextUtils, ReplaceCountingDoesNotOverlap) {
  // count starts at -1 so each call is seen to set it. The search goes on behind each replaced
  // part, so aaaa gives two hits, and inserted text is not searched again: aaa with aa to xaa
  // gives xaaa with one hit. An empty search text makes ReplaceCounting return empty with count 0,
  // while ReplaceAll returns its input unchanged.
  std::int64_t count = -1;
  EXPECT_EQ(ReplaceCounting("aaaa", "aa", "b", count), "bb");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ReplaceCounting("aaa", "aa", "xaa", count), "xaaa");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ReplaceCounting("abc", "z", "y", count), "abc");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ReplaceCounting("abc", "", "y", count), "");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ReplaceCounting("", "a", "y", count), "");
  EXPECT_EQ(ReplaceAll("abc", "", "y"), "abc");
  EXPECT_EQ(ReplaceAll("a.b.c", ".", "::"), "a::b::c");
}

TEST(TextUtils, CommonPrefixWithAndWithoutCase) {
  std::int64_t length = -1;
  EXPECT_EQ(CommonPrefix("C:\\Proj\\a", "c:\\proj\\b", false, length), "C:\\Proj\\");
  EXPECT_EQ(length, 8);
  EXPECT_EQ(CommonPrefix("C:\\Proj\\a", "c:\\proj\\b", true, length), "");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(CommonPrefix("abc", "abcdef", true, length), "abc");
  EXPECT_EQ(length, 3);
}

TEST(TextUtils, StartsWithDigitAndOneBasedLists) {
  // Only a leading digit counts, so a minus sign does not and an empty text is false.
  EXPECT_TRUE(StartsWithDigit("0x"));
  EXPECT_TRUE(StartsWithDigit("9"));
  EXPECT_FALSE(StartsWithDigit("-4"));
  EXPECT_FALSE(StartsWithDigit(""));
  std::vector<std::string> list;
  // The first append also adds an empty entry at index 0, so real entries are read from 1.
  AppendToList(list, "first");
  AppendToList(list, "second");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], "");
  EXPECT_EQ(list[1], "first");
  EXPECT_EQ(list[2], "second");
}

}  // namespace
}  // namespace tralvex
