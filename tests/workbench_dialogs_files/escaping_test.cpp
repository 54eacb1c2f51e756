#include "workbench/escaping.h"

#include <gtest/gtest.h>

#include <random>

#include "scripted_dialogs.h"

namespace qelm {
namespace {

using namespace std::string_literals;

class Escaping : public ::testing::Test {
 protected:
  ScriptedDialogs dialogs;
};

TEST_F(Escaping, WorkedExampleRoundTrip) {
  std::string esc = "^";
  std::string set = "\t";
  std::int64_t caret = 3;
  const std::string text = "a\tb^c\0"s;
  const std::string escaped = ascii_Escape(text, esc, set, caret);
  EXPECT_EQ(escaped, "a^tb^^c^z");
  EXPECT_EQ(caret, 4);
  EXPECT_EQ(set, "\t\0"s);  // NUL joined the caller's set

  EXPECT_EQ(ascii_Unescape(escaped, esc, set, caret), text);
  EXPECT_EQ(caret, 3);

  std::string withDel = "\x7f";
  caret = 0;
  EXPECT_EQ(ascii_Escape("\x7f", esc, withDel, caret), "^7f");
  EXPECT_EQ(ascii_Unescape("^7f", esc, withDel, caret), "\x7f");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Escaping, EscapedForms) {
  struct Case {
    std::string text, set, expected;
  };
  const Case cases[] = {
      {"A\r\nB", "\r\n", "A^r^n\r\nB"},
      {"A\rB", "\r\n", "A^r\r\nB"},                 // a lone CR gets the display break
      {"A\nB", "\r\n", "A^n\r\nB"},
      {"x^y", "\t", "x^^y"},                        // the escape character doubles while escaping is on
      {"x^y", "", "x^y"},                           // an empty set leaves the text alone
      {"\x01\xff", "\x01\xff", "^01^ff"},
      {"abc", "b", "a^62c"},
  };
  for (const Case& c : cases) {
    std::string esc = "^";
    std::string set = c.set;
    std::int64_t caret = 0;
    EXPECT_EQ(ascii_Escape(c.text, esc, set, caret), c.expected) << c.text;
  }
  std::string esc;  // empty escape character becomes "^"
  std::string set = "\t";
  std::int64_t caret = 0;
  EXPECT_EQ(ascii_Escape("\t", esc, set, caret), "^t");
  EXPECT_EQ(esc, "^");
}

TEST_F(Escaping, UnescapedForms) {
  struct Case {
    std::string text, set, expected, notice;
  };
  const Case cases[] = {
      {"A^r^n\r\nB", "\r\n", "A\r\nB", ""},        // display break stripped
      {"a^^b", "\t", "a^b", ""},
      {"ab^", "\t", "ab^", ""},                    // a last "^" is literal
      {"a^qb", "\t", "a^qb", ""},                  // unknown code kept as typed
      {"^A0", "\t", "^A0", ""},                    // capitals do not start a hex pair
      {"^7F", "\t", "\x7f", ""},                   // the second digit may be a capital
      {"x^4", "\t", "x\x04", ""},                  // one digit at the end
      {"a^4xb", "\t", "ab", "invalid hexadecimal value: ^4x"},
      {"^t^z", "\t", "\t\0"s, ""},
      {"^N41!", "\t", "A!", ""},                   // the reserved four-character form
      {"^Nzz!", "\t", "^Nzz!", ""},
      {"a^N4", "\t", "a^N4", ""},
      {"a\r\nb", "\t", "a\r\nb", ""},              // line ends outside the set stay
      {"^t", "", "^t", ""},                        // escaping off
  };
  for (const Case& c : cases) {
    std::int64_t caret = 0;
    std::string notice;
    EXPECT_EQ(ascii_Unescape(c.text, "^", c.set, caret, &notice), c.expected) << c.text;
    EXPECT_EQ(notice, c.notice) << c.text;
  }
  std::int64_t caret = 5;
  EXPECT_EQ(ascii_Unescape("", "^", "\t", caret), "");
  EXPECT_EQ(caret, 0);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Escaping, HexDigitEscapeReadsDoublesAsPairs) {
  std::string esc = "a";
  std::string set = "\t";
  std::int64_t caret = 0;
  EXPECT_EQ(ascii_Escape("a", esc, set, caret), "aa");
  EXPECT_EQ(ascii_Unescape("aa", esc, set, caret), "\n");  // the doubled escape reads as the hex digit "a"
}

TEST_F(Escaping, CaretOutOfRangeIsCorrected) {
  std::string esc = "^";
  std::string set = "\t";
  std::int64_t caret = -2;
  ascii_Escape("ab", esc, set, caret);
  EXPECT_EQ(caret, 0);
  caret = 9;
  ascii_Escape("ab", esc, set, caret);
  EXPECT_EQ(caret, 2);
  caret = 9;
  ascii_Unescape("ab", esc, set, caret);
  EXPECT_EQ(caret, 2);
  caret = -1;
  ascii_Unescape("ab", esc, set, caret);
  EXPECT_EQ(caret, 0);
  EXPECT_EQ(dialogs.messages, (QStringList{"Unexpected: escaping with cursor < 0 ",
                                           "Unexpected: escaping with cursor > len ", "Pos > len", "pos < 0"}));
}

TEST_F(Escaping, RoundTripTable) {
  struct Case {
    std::string text, set;
  };
  const Case cases[] = {
      {"A\r\nB", "\r\n"}, {"A\rB\n\nC\r", "\r\n"}, {"A\r\nB\r", ""}, {"^^^", "\t"},
      {"x\0y\0", ""},      {"\x01\x7f\x80\xff", "\x01\x7f\x80\xff"}, {"tab\there^", "\t^"},
  };
  for (const Case& c : cases) {
    for (std::int64_t caret0 = 0; caret0 <= static_cast<std::int64_t>(c.text.size()); ++caret0) {
      std::string esc = "^";
      std::string set = c.set;
      std::int64_t caret = caret0;
      const std::string escaped = ascii_Escape(c.text, esc, set, caret);
      EXPECT_EQ(ascii_Unescape(escaped, esc, set, caret), c.text) << escaped;
      EXPECT_EQ(caret, caret0) << escaped;
    }
  }
}

// Escaping then unescaping gives the text and the caret back whenever CR and
// LF are escaped together or not at all.
TEST_F(Escaping, UnescapeInvertsEscape) {
  std::mt19937 random(20240611);
  const std::string escapes = "^~\\|#@";
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 40, '\0');
    for (char& c : text) {
      // Mostly the interesting characters, sometimes any byte.
      const char interesting[] = {'\r', '\n', '\t', '\0', 'a', '^', '~', '\\', 'r', 'n', '7', 'f'};
      c = random() % 3 ? interesting[random() % sizeof interesting] : static_cast<char>(random() % 256);
    }
    std::string set;
    for (int i = static_cast<int>(random() % 6); i > 0; --i) set.push_back(static_cast<char>(random() % 256));
    PairLineEnds(set);
    std::string esc(1, escapes[random() % escapes.size()]);
    const auto caret0 = static_cast<std::int64_t>(random() % (text.size() + 1));
    std::int64_t caret = caret0;
    const std::string escaped = ascii_Escape(text, esc, set, caret);
    ASSERT_EQ(ascii_Unescape(escaped, esc, set, caret), text) << "round " << round;
    ASSERT_EQ(caret, text.empty() ? 0 : caret0) << "round " << round;
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST(PairLineEnds, AddsTheMissingHalf) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"\r", "\r\n"}, Case{"x\n", "x\n\r"}, Case{"\r\n", "\r\n"}, Case{"ab", "ab"}}) {
    std::string set = c.in;
    PairLineEnds(set);
    EXPECT_EQ(set, c.out);
  }
}

}  // namespace
}  // namespace qelm
