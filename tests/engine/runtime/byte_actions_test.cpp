/*
 * Tests of the byte-reading and number-conversion actions. A read takes bytes at the cursor's
 * 1-based position, puts them in the token as text and moves the position past them. A read that
 * fails saves number 2048, sets endOfText and leaves the position where it was. Each Run call
 * queues one action and drains it through proc_Queue.
 */
#include <gtest/gtest.h>

#include "engine/runtime/interpreter.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

class ByteActionsTest : public RuntimeFixture {
 protected:
  std::string Token() const { return State().cursor.tokenText; }
  Pos Position() const { return State().cursor.position; }
  void Run(const ActionRecord& action) {
    QueueInRunOrder({action});
    proc_Queue(State());
  }
  // Integer codes let the tests hold zero and high bytes, which string literals cannot show
  // plainly.
  static std::string Bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
  }
};

// "word" reads bytes 0 and 1 with the first byte high, giving 1, and moves to 3. "bword" reads 2
// and 255 with the first byte low, giving 2 + 255×256 = 65282. "str3" takes "xyz" to position 8.
// "char" at 8 is past the seven bytes, so it fails without setting stop.
TEST_F(ByteActionsTest, WorkedExampleEndsWithTheExactFailure) {
  SetText(Bytes({0, 1, 2, 255}) + "xyz");
  Run(Act("word"));
  EXPECT_EQ(Token() + "@" + std::to_string(Position()), "1@3");
  Run(Act("bword"));
  EXPECT_EQ(Token() + "@" + std::to_string(Position()), "65282@5");
  Run(Act("str3"));
  EXPECT_EQ(Token() + "@" + std::to_string(Position()), "xyz@8");
  Run(Act("char"));
  EXPECT_EQ(State().diag.savedNumber, 2048);
  EXPECT_EQ(State().diag.savedDescription,
            "Original exc. 2048 Action takes bytes from position beyond text end.\r\nPosition is 8\r\n"
            "in Vantor's byte operations.");
  EXPECT_TRUE(State().flags.endOfText);
  EXPECT_FALSE(State().flags.stop);
}

TEST_F(ByteActionsTest, ReadsAndRequirements) {
  struct Case {
    std::string text;
    Pos position;
    const char* action;
    const char* token;  // nullptr: the action fails
    Pos after;
  };
  // Two-byte reads at 3 fail because only one byte is left. "str0" succeeds at the end but fails
  // one past it, and a negative count, a non-numeric count or position 0 all fail. For "lword",
  // the first byte's top bit gives the sign and the rest gives the magnitude. So 128,0,0,1 gives
  // -1 and four 255 bytes give -2147483647, and "blword" reads the same bytes in reverse.
  const Case cases[] = {
      {"abc", 3, "char", "c", 4},
      {"abc", 3, "byte", "99", 4},
      {"abc", 2, "2chars", "bc", 4},
      {"abc", 3, "2chars", nullptr, 3},
      {"abc", 3, "word", nullptr, 3},
      {"abc", 3, "str0", "", 3},
      {"abc", 4, "str0", nullptr, 4},
      {"abc", 2, "str2", "bc", 4},
      {"abc", 2, "str3", nullptr, 2},
      {"abc", 1, "str-1", nullptr, 1},
      {"abc", 1, "strx", nullptr, 1},
      {"abc", 0, "char", nullptr, 0},
      {Bytes({0, 0, 1, 0}), 1, "lword", "256", 5},
      {Bytes({128, 0, 0, 1}), 1, "lword", "-1", 5},
      {Bytes({255, 255, 255, 255}), 1, "lword", "-2147483647", 5},
      {Bytes({1, 0, 0, 128}), 1, "blword", "-1", 5},
      {Bytes({1, 0, 0}), 1, "blword", nullptr, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    SetText(c.text);
    State().cursor.position = c.position;
    Run(Act(c.action));
    const std::string label = std::string(c.action) + " at " + std::to_string(c.position);
    if (c.token != nullptr) {
      EXPECT_EQ(Token(), c.token) << label;
      EXPECT_FALSE(State().flags.endOfText) << label;
    } else {
      EXPECT_EQ(State().diag.savedNumber, 2048) << label;
      EXPECT_NE(State().diag.savedDescription.find("in Vantor's byte operations."), std::string::npos) << label;
    }
    EXPECT_EQ(Position(), c.after) << label;
  }
}

TEST_F(ByteActionsTest, StoredOperandSetsThePositionFirst) {
  SetText("abcdef");
  // The first operand "4" moves the position before the read, so "d" is read and the position ends
  // at 5.
  Run(Act("char", "4"));
  EXPECT_EQ(Token(), "d");
  EXPECT_EQ(Position(), 5);
}

TEST_F(ByteActionsTest, StringCountFailureNamesTheCount) {
  SetText("abc");
  // A failing count adds the count asked for (5) to the description.
  Run(Act("str5"));
  EXPECT_EQ(State().diag.savedDescription,
            "Original exc. 2048 Action takes bytes from position beyond text end.\r\nPosition is 1, or \r\n"
            "incorrect number of characters 5\r\nin Vantor's byte operations.");
}

TEST_F(ByteActionsTest, UpTo) {
  SetText("abc*/d");
  Run(Act("upto", "*/", "P"));
  EXPECT_EQ(Token(), "abc");
  EXPECT_EQ(Position(), 4);
  Run(Act("upto", "", "P"));
  EXPECT_EQ(State().diag.savedDescription, "Original exc. 0 \r\nin Vantor's byte operations.");
  EXPECT_EQ(State().diag.statusLine, "Empty \"UpTo\" character or string.");
}

TEST_F(ByteActionsTest, Conversions) {
  struct Case {
    const char* action;
    const char* token;
    const char* result;
  };
  // "%hc" reads hex "41" as a character, and "%od" reads octal "17" as 15 or "&H10" as hex 16.
  // "%hd" reads four hex digits as a signed 16-bit value, so "FFFF" gives -1 and "8000" gives
  // -32768. It stops at the non-digit in "1fz", giving 31. Conversions to hex, to octal or with an
  // unknown target put a message into the token.
  const Case cases[] = {
      {"%hc", "41", "A"},
      {"%cd", "A", "65"},
      {"%dh", "10", "conversion to hexadecimal is not done"},
      {"%do", "10", "conversion to octal is not done"},
      {"%dz", "10", "this conversion is not done"},
      {"%hd", "FFFF", "-1"},
      {"%hd", "8000", "-32768"},
      {"%hd", "1fz", "31"},
      {"%hd", "", "0"},
      {"%od", "17", "15"},
      {"%od", "&H10", "16"},
      {"%dc", "-321", "A"},
      {"%dd", "2.5", "2"},
  };
  for (const Case& c : cases) {
    SetUp();
    State().cursor.tokenText = c.token;
    Run(Act(c.action));
    EXPECT_EQ(Token(), c.result) << c.action << " " << c.token;
  }
  SetUp();
  State().cursor.tokenText = "A";
  // With a fourth operand, the conversion's result goes to the variable "code" and the token is
  // left as it was.
  Run(Act("%cd", "", "p", "code"));
  EXPECT_EQ(GetVariable("code"), "65");
  EXPECT_EQ(Token(), "A");
}

TEST_F(ByteActionsTest, ConversionOfANonNumberFailsWithItsOwnNumber) {
  State().cursor.tokenText = "abc";
  // A non-number fails with number 13 and sets stop, unlike the byte reads, which leave stop
  // unset.
  Run(Act("%dd"));
  EXPECT_EQ(State().diag.savedNumber, 13);
  EXPECT_TRUE(State().flags.stop);
}

}  // namespace
}  // namespace tralvex::runtime_test
