#include "engine/runtime/cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"

namespace tralvex {
namespace {

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override { State() = EngineState(); }
  static void Place(const std::string& text, Pos position) {
    State().cursor.text = text;
    State().cursor.position = position;
  }
  static Pos Position() { return State().cursor.position; }
};

TEST_F(CursorTest, SkipToMovesOnlyWhenFound) {
  struct Case {
    std::string text;
    Pos start;
    std::string target;
    std::string result;
    Pos end;
  };
  const Case cases[] = {
      {"ab\ncd\n", 1, "\n", "\n", 3},
      {"ab\ncd\n", 4, "\n", "\n", 6},   // at or after the position
      {"ab\ncd", 4, "\n", "", 4},       // absent: position unchanged
      {"abcabc", 2, "ca", "ca", 3},     // several characters
      {"abc", 4, "c", "", 4},           // beyond the end
      {"abc", 1, "", "", 1},
  };
  for (const Case& c : cases) {
    Place(c.text, c.start);
    EXPECT_EQ(SkipTo(c.target), c.result) << c.text << " from " << c.start;
    EXPECT_EQ(Position(), c.end) << c.text << " from " << c.start;
  }
}

TEST_F(CursorTest, SkipBlanksStopsBeforeSignificantCharacterOrComment) {
  struct Case {
    std::string text;
    std::string result;
    Pos end;
  };
  const Case cases[] = {
      {" \t\r x", "x", 5},
      {"  \n", "\n", 3},
      {"  ' note\nx", "\n", 9},     // a comment runs to its line end
      {"  ' last line", "", 3},      // no line end: stays on the comment mark
      {"   ", "", 4},
      {"x", "x", 1},
  };
  for (const Case& c : cases) {
    Place(c.text, 1);
    EXPECT_EQ(SkipBlanks(), c.result) << c.text;
    EXPECT_EQ(Position(), c.end) << c.text;
  }
}

TEST_F(CursorTest, SkipBlankLinesPassesLinesOfBlanksAndComments) {
  Place(" \r\n\t' comment\r\n\r\n  end_program", 1);
  EXPECT_EQ(SkipBlankLines(), "e");
  EXPECT_EQ(Position(), 20);
  Place(" \r\n ' only a comment", 1);
  EXPECT_EQ(SkipBlankLines(), "");
  EXPECT_EQ(Position(), 5);
}

TEST_F(CursorTest, CommentMarkComesFromTheAlphabet) {
  State().alphabet.Comment = "#";
  Place(" ' x\n", 1);
  EXPECT_EQ(SkipBlanks(), "'");
  Place(" # x\ny", 1);
  EXPECT_EQ(SkipBlankLines(), "y");
}

}  // namespace
}  // namespace tralvex
