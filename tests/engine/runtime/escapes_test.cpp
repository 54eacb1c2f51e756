#include "engine/runtime/escapes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/engine_state.h"
#include "engine/diagnostics/display_forms.h"
#include "engine/runtime/escape_expansion.h"
#include "engine/runtime/variables.h"
#include "support/temp_folder.h"
#include "tralvex/engine_error.h"

namespace tralvex {
namespace {

using namespace std::string_literals;

class EscapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    State() = EngineState();
    InitVariables();
  }
};

struct QuotedCase {
  std::string text;
  Pos start;
  std::string value;
  Pos end;
  bool needsExpansion;
};

TEST_F(EscapesTest, ReadQuotedString) {
  const QuotedCase cases[] = {
      {"a\"\"b\" rest", 1, "a\"b", 5, false},
      {"\\065\"", 1, "A", 5, false},
      {"\\q\"", 1, "q", 3, false},
      {"a\\\\b\"", 1, "a\\b", 5, false},
      {"a\\\\b\\U\"", 1, "a\\\\b\\U", 7, true},
      {"Hello $who today\"", 1, "Hello \\$who today", 17, true},
      {"Hello $who  today\"", 1, "Hello \\$who  today", 18, true},
      {"$a\"", 1, "\\$a ", 3, true},
      {"$a\r\nb", 1, "\\$a \r\nb", 5, true},
      {"$a", 1, "\\$a ", 2, true},
      {"\\$x\"", 1, "$x", 4, false},
      {"\\T$src \"", 1, "\\T\\$src ", 8, true},
      {"x\\ly\\r\\n\\t\\z\\N\"", 1, "x\r\ny\r\n\t\0\n\n"s, 15, false},
      {"\\_\\>\\<\\\"\\&\\|\\/\"", 1, "&nbsp;&gt;&lt;&quot;&amp;<br /><br />\r\n", 15, false},
      {"\\c\\s\\p\\?\\#\"", 1, "\\c\\s\\p\\?\\#", 11, true},
      {"unclosed", 1, "unclosed", 8, false},
      {"xx\"ab\"", 4, "ab", 6, false},
      {"abc", 0, "", 3, false},
      {"abc", 4, "", 3, false},
  };
  for (const QuotedCase& c : cases) {
    const QuotedString q = ReadQuotedString(c.text, c.start, '\\', '$', '"');
    EXPECT_EQ(q.value, c.value) << c.text;
    EXPECT_EQ(q.endPosition, c.end) << c.text;
    EXPECT_EQ(q.needsExpansion, c.needsExpansion) << c.text;
  }
}

TEST_F(EscapesTest, ReadQuotedStringUsesTheGivenMarks) {
  const QuotedString q = ReadQuotedString("a~l%v b''c'", 1, '~', '%', '\'');
  EXPECT_EQ(q.value, "a\r\n~%v b'c");
  EXPECT_EQ(q.endPosition, 11);
  EXPECT_TRUE(q.needsExpansion);
}

TEST_F(EscapesTest, ReadQuotedStringBadCharacterCodes) {
  for (const auto& [text, number] : {std::pair{"\\300\"", 5}, std::pair{"\\0a1\"", 13}}) {
    try {
      ReadQuotedString(text, 1, '\\', '$', '"');
      ADD_FAILURE() << text;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), number) << text;
    }
  }
}

struct ExpandCase {
  std::string text;
  std::string result;
};

TEST_F(EscapesTest, ExpandEscapes) {
  SetVariable("x", "1");
  SetVariable("who", "Ann");
  SetVariable("v", "\\$x ");
  const ExpandCase cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"\\c\\s\\p\\\\", ", .\\"},
      {"abc\\", "abc"},
      {"\\$x y", "1y"},
      {"\\$x", "1"},
      {"Hello \\$who today", "Hello Anntoday"},
      {"Hello \\$who  today", "Hello Ann today"},
      {"\\Shello", "5"},
      {"\\Uabc", "ABC"},
      {"\\LABC", "abc"},
      {"\\Habc", "cba"},
      {"\\h<a href=\"x\">&", "&lt;a href=&#34;x&#34;&gt;&amp;"},
      {"\\U\\h<a>", "&LT;A&GT;"},
      {"ab\\U", "ab"},
      {"a-\\Ub-\\Lc-\\UD", "a-B-C-D"},
      {"\\xAB", "4142"},
      {"\\X4142", "AB"},
      {"\\X4 1 4 2", "AB"},
      {"\\X414", "A"},
      {"\\x\\X4142", "4142"},
      {"\\Za\0b"s, "a\\zb"},
      {"\\D" + "a\r\nb\0c\\\\d\re\nf"s, "a\\lb\\zc\\\\d\\re\\nf"},
      {"\\d" + "a\\\\lb\\\\zc\\\\\\\\d\\\\qe"s, "a\r\nb\0c\\de"s},
      {"\\?a,a,yes,no", "yes"},
      {"\\?a,b,yes,no,tail", "notail"},
      {"\\?\\$who,Ann,\\Uyes,no,\\$x", "YES1"},
      {"\\?\\$who,Ann,yes,no,\\$x", "yes1"},
      {"\\Ra.b,banana", "bbnbnb"},
      {"\\Ra.B,banana", "bBnBnB"},
      {"\\RA.b,banana", "banana"},
      {"\\R\\p.\\c,a.b.c", "a,b,c"},
      {"x\\Rab,banana", "xIncorrect operator \\R syntax: \r\n\\Rab,banana"},
      {"x\\Ra.b", "xIncorrect operator \\R syntax: \r\n\\Ra.b"},
      {"x\\R.b,banana", "xIncorrect operator \\R syntax: \r\nEmpty searchee:\r\n\\R.b,banana"},
      {"\\B3,abcdef", "abc"},
      {"\\B9,abcdef", "abcdef"},
      {"\\E2,abcdef", "ef"},
      {"\\M2.3,abcdef", "bcd"},
      {"\\M4,abcdef", "def"},
      {"\\M9,abcdef", ""},
      {"\\B\\$x,abc", "a"},
      {"x\\B3", "x"},
      {"\\Pb,abcb", "2"},
      {"\\Ib,abcb", "4"},
      {"\\Px,abcb", "0"},
      {"\\e3.-,x", "---x"},
      {"\\e2,x", "  x"},
      {"\\e2", "  "},
      {"\\e0,x", "x"},
      {"\\e2.ab,\\Ux", "ababX"},
      {"\\w  a b  ", "a b"},
      {"\\w \t\r a \r\n", "\r a \r\n"},
      {"\\W \t\r a \r\n", "a"},
      {"\\f\r a", "\r a"},
      {"\\F\r a", "a"},
      {"\\g a \t\r\n", " a \t\r\n"},
      {"\\G a \t\r\n", " a"},
      {"\\w   ", ""},
      {"\\#\\$v ,tail", "1tail"},
      {"\\#\\$v ", "1"},
      {"\\Vname,first x\nname  value\r\nz", "value"},
      {"\\Vname.=,a=1\nname=v1", "v1"},
      {"\\Vmissing,a b", ""},
  };
  for (const ExpandCase& c : cases) EXPECT_EQ(ExpandEscapes(c.text), c.result) << c.text;
}

TEST_F(EscapesTest, DisplayEscapesRoundTrip) {
  const std::string original = "x\\y\r\nz\0\r\n\n\rw"s;
  SetVariable("raw", original);
  SetVariable("shown", ExpandEscapes("\\D\\$raw "));
  EXPECT_EQ(ExpandEscapes("\\d\\$shown "), original);
}

TEST_F(EscapesTest, WorkedTwoStageExample) {
  SetVariable("who", "Ann");
  const QuotedString q = ReadQuotedString("Hello $who today\"", 1, '\\', '$', '"');
  ASSERT_TRUE(q.needsExpansion);
  EXPECT_EQ(ExpandEscapes(q.value), "Hello Anntoday");
}

TEST_F(EscapesTest, SubstringOperatorsSetTheStatusLine) {
  ExpandEscapes("\\M2.3,abcdef");
  EXPECT_EQ(State().diag.statusLine, "parsing substrings parameters: 2.3");
}

TEST_F(EscapesTest, FollowsTheCurrentAlphabet) {
  SetVariable("x", "1");
  State().alphabet.EscInText = "~";
  State().alphabet.Variable = "%";
  EXPECT_EQ(ExpandEscapes("~Uab\\c"), "AB\\C");
  EXPECT_EQ(ExpandEscapes("~%x y$"), "1y$");
  State().alphabet.EscInText.clear();
  EXPECT_EQ(ExpandEscapes("~Uab"), "~Uab");
  State().alphabet.EscInText = "\\";
  State().alphabet.Variable.clear();
  EXPECT_THROW(ExpandEscapes("\\$x "), EngineError);
}

TEST_F(EscapesTest, DiskVariableReadsTheFile) {
  const testing_support::TempFolder dir;
  const std::string file = dir / "disk_variable.bin";
  std::ofstream(file, std::ios::binary) << "ABCDE";
  State().diskVariables = std::make_unique<Disk_variables>();
  State().diskVariables->OpenVariable("src", file, "R");
  const QuotedString q = ReadQuotedString("\\T$src,3,2 x\"", 1, '\\', '$', '"');
  EXPECT_EQ(ExpandEscapes(q.value), "CDx");
  State().diskVariables.reset();
}

TEST_F(EscapesTest, DiskVariableWithoutAnObjectIsEmpty) {
  State().diskVariables.reset();
  EXPECT_EQ(ExpandEscapes("a\\T\\$src,1,2 b"), "ab");
}

struct FailureCase {
  std::string text;
  int number;
  std::string description;  // checked when not empty
};

TEST_F(EscapesTest, Failures) {
  const FailureCase cases[] = {
      {"\\q", 2048, "Unexpected character 'q' after escape character \\"},
      {"\\?a", 2048, "Incorrect operators \\? \\! syntax: missed first comma \r\n\\?a"},
      {"\\?a,b", 2048, "Incorrect operators \\? \\! syntax: missed second comma \r\n,b"},
      {"\\?a,b,c", 2048, "Incorrect operators \\? \\! syntax: missed third comma \r\n,c"},
      {"\\?" + std::string(300, 'a'), 2048,
       "Incorrect operators \\? \\! syntax: missed first comma \r\n\\?" + std::string(198, 'a')},
      {"\\P,abc", 2048, "No comma after \\P shortcut or parameter to search is empty: \r\n,abc"},
      {"\\Iabc", 2048, "No comma after \\P shortcut or parameter to search is empty: \r\nabc"},
      {"\\Bx,abc", 13, ""},
      {"\\B,abc", 13, ""},
      {"\\B-1,abc", 5, ""},
      {"\\M0,abc", 5, ""},
      {"\\M1.-1,abc", 5, ""},
      {"\\e-1,x", 5, ""},
      {"\\ex,x", 13, ""},
      {"\\e2000000000.abc,x", 7, ""},
  };
  for (const FailureCase& c : cases) {
    try {
      ExpandEscapes(c.text);
      ADD_FAILURE() << c.text << " did not fail";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), c.number) << c.text;
      if (!c.description.empty()) {
        EXPECT_EQ(e.description(), c.description) << c.text;
      }
    }
  }
}

// Limit test: operators on the rest of the text chain without recursion, so a
// hundred thousand of them neither exhaust the stack nor take long.
TEST_F(EscapesTest, LongOperatorChainsExpand) {
  std::string chain;
  for (int i = 0; i < 100000; ++i) chain += i % 2 ? "\\U" : "\\L";
  const std::string subject(10, 'A');
  EXPECT_EQ(ExpandEscapes(chain + subject), std::string(10, 'a'));  // the outermost operator lowers the case
  std::string substrings;
  for (int i = 0; i < 20000; ++i) substrings += "\\B10,";
  EXPECT_EQ(ExpandEscapes(substrings + subject), subject);
}

TEST_F(EscapesTest, DeepParameterNestingFailsCleanly) {
  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += "\\#";
  try {
    ExpandEscapes(nested + "x");
    FAIL() << "no failure";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.number(), 2048);
    EXPECT_NE(e.description().find("nested"), std::string::npos);
  }
}

TEST_F(EscapesTest, DecodeDisplayEscapes) {
  EXPECT_EQ(DecodeDisplayEscapes("a\\lb\\zc\\\\d\\qe\\rf\\ng\\", '\\'), "a\r\nb\0c\\de\rf\ng"s);
  EXPECT_EQ(DecodeDisplayEscapes("a~lb\\l", '~'), "a\r\nb\\l");
}

TEST_F(EscapesTest, Hex) {
  EXPECT_EQ(HexEncode("AB"), "4142");
  EXPECT_EQ(HexEncode("\xff\0\x0a"s), "FF000A");
  EXPECT_EQ(HexDecode("4g1 6a"), "Aj");
  EXPECT_EQ(HexDecode("ff00"), "\xff\0"s);
  EXPECT_EQ(HexDecode(HexEncode("any\r\nbytes\x80")), "any\r\nbytes\x80");
}

TEST_F(EscapesTest, LookupKeyValue) {
  struct Case {
    std::string text, key, separator;
    bool trim;
    std::string value;
  } cases[] = {
      {"first line\r\nname  value\r\nnext", "name", " ", true, "value"},
      {"first line\r\nname  value \r\nnext", "name", " ", false, " value "},
      {"name v1\nname v2", "name", " ", true, "v1"},
      {"x name value", "name", " ", true, ""},
      {"\nName value", "name", " ", true, ""},
      {"a=1\nb=2", "b", "=", true, "2"},
      {"name value", "", " ", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupKeyValue(c.text, c.key, c.separator, c.trim), c.value) << c.text;
}

TEST_F(EscapesTest, DisplayForms) {
  EXPECT_EQ(CaretForm("a\r\n\0b"s), "a^r^n^zb");
  EXPECT_EQ(EscapedForm("a\r\n\0b"s), "a\\r\\n\\zb");
  struct Case {
    std::string token, shown;
  } cases[] = {
      {"\r\n", "\\l"}, {"\n", "\\n"}, {"\r", "\\r"}, {"\tx", "\\009x"}, {"\0"s, "\\000"},
      {"\r\n\r\n", "\\013\n\r\n"}, {"abc", "abc"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TokenDisplayForm(c.token), c.shown);
}

}  // namespace
}  // namespace tralvex
