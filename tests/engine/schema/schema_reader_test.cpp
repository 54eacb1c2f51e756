/*
 * Checks the schema reader's character scanners NextSchemaChar, ReadSchemaChar, SkipSchemaLines
 * and SkipBetweenItems against a cursor set directly in the engine state. Each case puts a text
 * and a 1-based start position in place through Place, calls one scanner, and then compares both
 * its answer and where it left the cursor. The fixture builds a new engine for every test, so a
 * variable that an immediate action sets inside a case can still be checked after the loop. The
 * answers are a character, kReadLineEnd, kReadEnd or kReadStop.
 */
#include "engine/schema/schema_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "engine/runtime/variables.h"
#include "schema_test_support.h"

namespace tralvex {
namespace {

class SchemaReaderTest : public schema_test::SchemaTest {
 protected:
  // Positions are 1-based, so the default of 1 starts on the first character, and an empty text
  // starts already past its end.
  static void Place(const std::string& text, Pos position = 1) {
    State().cursor.text = text;
    State().cursor.position = position;
  }
  static Pos Position() { return State().cursor.position; }
};

TEST_F(SchemaReaderTest, NextSchemaCharAnswersCharacterLineEndOrEnd) {
  struct Case {
    std::string text;
    int result;
    Pos end;
  };
  // End is where the cursor rests after the answer: in "  x" two blanks are passed and it stays on
  // 'x' at 3, while a consumed line end in "\t\r\n" leaves it at 4, one past the text.
  const Case cases[] = {
      {"  x", 'x', 3},
      {"\t\r\n", kReadLineEnd, 4},
      {" ' comment\r\nx", kReadLineEnd, 13},
      {" ' last line without line end", kReadEnd, 2},  // stays on the comment mark
      {"   ", kReadEnd, 4},
      {"", kReadEnd, 1},
      {"| rest", kReadEnd, 2},                          // the end marker
      {"|=x.5  y", 'y', 8},                             // an immediate action runs and the scan goes on
  };
  for (const Case& c : cases) {
    Place(c.text);
    EXPECT_EQ(NextSchemaChar(), c.result) << c.text;
    EXPECT_EQ(Position(), c.end) << c.text;
  }
  // Set by the "|=x.5" immediate action in the last case while the scan went on to 'y'.
  EXPECT_EQ(GetVariable("x"), "5");
}

// With the end-of-text flag set, an end marker gives a stop instead of the kReadEnd that the "|
// rest" case above gets without the flag.
TEST_F(SchemaReaderTest, ImmediateActionStopReportsNine) {
  Place("  | x");
  State().flags.endOfText = true;
  EXPECT_EQ(NextSchemaChar(), kReadStop);
  Place("  | x");
  EXPECT_TRUE(ReadSchemaChar().stop);
}

TEST_F(SchemaReaderTest, ReadSchemaCharPutsTheLineEndBack) {
  struct Case {
    std::string text;
    std::string character;
    Pos end;
  };
  // CR LF and a lone LF both come back as "\n", and the cursor stays on the LF (4 in "  \r\nx", 5
  // in " ' c\nx"), so the next read meets it again; at the end of the text the character is empty.
  const Case cases[] = {
      {"  \r\nx", "\n", 4},
      {" ' c\nx", "\n", 5},
      {"  x", "x", 3},
      {"   ", "", 4},
  };
  for (const Case& c : cases) {
    Place(c.text);
    const ReadResult r = ReadSchemaChar();
    EXPECT_EQ(r.character, c.character) << c.text;
    EXPECT_FALSE(r.stop);
    EXPECT_EQ(Position(), c.end) << c.text;
  }
}

TEST_F(SchemaReaderTest, SkipSchemaLinesPassesBlankAndCommentLines) {
  Place("\r\n  ' one\r\n\t\r\n' two\n\n   x");
  EXPECT_EQ(SkipSchemaLines(), 'x');
  // Subtracting one turns the 1-based position into a string index, which shows that the cursor
  // rests on the returned 'x'.
  EXPECT_EQ(State().cursor.text[static_cast<std::size_t>(Position() - 1)], 'x');
  Place("\r\n ' only comments\r\n");
  EXPECT_EQ(SkipSchemaLines(), kReadEnd);
}

TEST_F(SchemaReaderTest, SkipBetweenItemsGivesCharacterOnlyBehindBlanks) {
  struct Case {
    std::string text;
    std::string character;
    Pos end;
  };
  // A character comes back only when blanks came before it. A letter at the start, or right after
  // a line end, gives an empty result with the cursor on that letter, so "\r\nx" stops at 3 and "
  // ' c\r\nx" stops at 8.
  const Case cases[] = {
      {"x", "", 1},                 // already on it: empty, position kept
      {"  x", "x", 3},
      {"\r\n  x", "x", 5},          // a line that begins with a blank
      {"\r\nx", "", 3},             // a line that begins with a letter
      {"  ' c\r\nx", "", 8},        // a comment ends the line
      {"' c\r\n\r\n\tx", "x", 9},
      {"\rx", "", 2},               // a CR without a line end steps over the CR only
      {"   ", "", 4},
      {"|=y.1 z", "z", 7},          // an immediate action first
  };
  for (const Case& c : cases) {
    Place(c.text);
    const ReadResult r = SkipBetweenItems();
    EXPECT_EQ(r.character, c.character) << c.text;
    EXPECT_FALSE(r.stop) << c.text;
    EXPECT_EQ(Position(), c.end) << c.text;
  }
  EXPECT_EQ(GetVariable("y"), "1");
}

TEST_F(SchemaReaderTest, SkipBetweenItemsStopsAtTheEndMarker) {
  // In positions 1 CR, 2 LF, 3 '|' and 4 CR, the skip stops just behind the marker, on the CR at
  // 4.
  Place("\r\n|\r\na (b) c");
  const ReadResult r = SkipBetweenItems();
  EXPECT_TRUE(r.stop);
  EXPECT_EQ(r.character, "");
  EXPECT_EQ(Position(), 4);
}

}  // namespace
}  // namespace tralvex
