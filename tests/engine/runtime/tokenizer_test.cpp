/*
 * Tests FindToken, which reads one token per call from the cursor's text into tokenText and
 * tokenType and moves the 1-based position on. Root statements of type "s" and "k" declare
 * separators and keywords, and the settings switch case rules, strings, numbers and type
 * characters. The Tokens helper gathers "text|type" pairs until "eot", so a whole text can be
 * compared at once. Other tests drive single calls to check positions, end-of-text counting,
 * failures and the debug trace written to the console.
 */
#include "engine/runtime/tokenizer.h"

#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

class TokenizerTest : public RuntimeFixture {
 protected:
  // "text|type" of every token up to and including the first "eot".
  std::vector<std::string> Tokens(const std::string& text) {
    SetText(text);
    std::vector<std::string> tokens;
    // The guard stops after 100 calls, so a tokenizer that never yields "eot" fails the comparison
    // instead of hanging.
    for (int guard = 0; guard < 100; ++guard) {
      FindToken(State(), "");
      tokens.push_back(Cursor().tokenText + "|" + Cursor().tokenType);
      if (Cursor().tokenType == "eot") break;
    }
    return tokens;
  }

  void Separators(std::initializer_list<const char*> patterns) {
    // Declaration order matters: the first declared separator that matches wins, as the two tests
    // below show.
    for (const char* p : patterns) AddStatement({kRoot}, p, "s");
  }

  static TextCursor& Cursor() { return State().cursor; }
  static Settings& Set() { return State().settings; }

  using Tokens_ = std::vector<std::string>;
};

TEST_F(TokenizerTest, VbscriptExample) {
  Settings& s = Set();
  s.recognize_numbers = true;
  // With case-insensitive matching and "L" conversion, "Dim" matches keyword "dim" and is reported
  // in lower case, and "Name$" is reported as "name".
  s.word_case_sensetive = s.keyword_case_sensetive = s.separator_case_sensetive = false;
  s.recongnize_strings = true;
  s.tz_word_case = s.tz_separator_case = s.tz_id_case = s.tz_keyword_case = "L";
  s.tz_conv_str = "P";
  s.p_recognize_vbtype_decl_chars = true;
  Separators({"=", "+"});
  AddStatement({kRoot}, "dim", "k");

  SetText("Dim Name$ = \"A\"\"B\" + 12");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"dim", "k"}, {"name", "id"}, {"=", "s"}, {"\"A\\\"B\"", "str"}, {"+", "s"}, {"12", "n"}, {"", "eot"}};
  for (const auto& [text, type] : expected) {
    FindToken(State(), "");
    EXPECT_EQ(Cursor().tokenText, text);
    EXPECT_EQ(Cursor().tokenType, type);
    if (type == "id") {
      EXPECT_EQ(Cursor().p_vbtype, "$");
    }
    if (type == "n") {
      EXPECT_EQ(Cursor().p_vbtype, "");
    }
  }
}

TEST_F(TokenizerTest, FirstDeclaredSeparatorWinsNotTheLongest) {
  Separators({"=", "=="});
  // "=" is declared first, so "==" is read as two "=" separators.
  EXPECT_EQ(Tokens("a==b"), (Tokens_{"a|w", "=|s", "=|s", "b|w", "|eot"}));
}

TEST_F(TokenizerTest, LongerSeparatorDeclaredFirstWins) {
  Separators({"==", "="});
  EXPECT_EQ(Tokens("a==b"), (Tokens_{"a|w", "==|s", "b|w", "|eot"}));
}

TEST_F(TokenizerTest, SeparatorActivityByScopeNestAndGlobalSetting) {
  struct Case {
    const char* scope;
    bool global;
    bool topIsOwnState;
    bool active;
  };
  // "l" is active only when the top of the nest is its own state, even with the global setting on.
  // "g" is always active. "u" is active with the global setting or in its own state. An inactive
  // ";" leaves "a;b" as one word.
  const Case cases[] = {
      {"l", true, false, false}, {"l", true, true, true},   {"g", false, false, true},
      {"u", true, false, true},  {"u", false, false, false}, {"u", false, true, true},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::int32_t own = AddState("X");
    const std::int32_t other = AddState("Y");
    AddStatement({own}, ";", "s", {}, c.scope);
    Set().separators_are_global = c.global;
    SetNest({kRoot, c.topIsOwnState ? own : other});
    const Tokens_ expected = c.active ? Tokens_{"a|w", ";|s", "b|w", "|eot"} : Tokens_{"a;b|w", "|eot"};
    EXPECT_EQ(Tokens("a;b"), expected) << c.scope << " global=" << c.global << " own=" << c.topIsOwnState;
  }
}

TEST_F(TokenizerTest, NestChangeBetweenCallsTakesEffectAtTheNextCall) {
  const std::int32_t x = AddState("X");
  AddStatement({x}, ";", "s", {}, "l");
  SetText("a;b;c");
  FindToken(State(), "");
  // The local separator is inactive at the root, so the whole text is one word.
  EXPECT_EQ(Cursor().tokenText, "a;b;c");
  SetText("a;b;c");
  SetNest({kRoot, x});
  FindToken(State(), "");
  EXPECT_EQ(Cursor().tokenText, "a");
  SetNest({kRoot});
  FindToken(State(), "");
  // The position stays behind "a", so back at the root the rest, ";b;c", is again one word.
  EXPECT_EQ(Cursor().tokenText, ";b;c");
}

TEST_F(TokenizerTest, ExpandedSeparatorFollowsItsVariable) {
  // The separator pattern names variable sep, and each test below takes its current value.
  AddStatement({kRoot}, "\\$sep ", "s", {}, "u", true);
  SetVariable("sep", ";");
  EXPECT_EQ(Tokens("a;b,c"), (Tokens_{"a|w", ";|s", "b,c|w", "|eot"}));
  SetVariable("sep", ",");
  EXPECT_EQ(Tokens("a;b,c"), (Tokens_{"a;b|w", ",|s", "c|w", "|eot"}));
}

TEST_F(TokenizerTest, SeparatorCaseRules) {
  Separators({"Begin", "\xC3\x89t"});  // "Ét" in UTF-8
  // Matching is case-sensitive by default, so "BEGIN" does not split the word.
  EXPECT_EQ(Tokens("xBEGINy"), (Tokens_{"xBEGINy|w", "|eot"}));
  Set().separator_case_sensetive = false;
  Set().tz_separator_case = "U";
  // Case-insensitive matching finds "bEgIn" and the non-ASCII "\xC3\xA9T". The "U" conversion
  // reports them as "BEGIN" and "\xC3\x89T".
  EXPECT_EQ(Tokens("xbEgInx\xC3\xA9Ty"), (Tokens_{"x|w", "BEGIN|s", "x|w", "\xC3\x89T|s", "y|w", "|eot"}));
}

TEST_F(TokenizerTest, StringLiterals) {
  struct Case {
    const char* text;
    const char* conv;
    bool strip;
    Tokens_ tokens;
  };
  // Conversion "P" turns a doubled quote into backslash-quote, and strip removes the outer quotes.
  // With both, a backslash becomes "\\" and "$" becomes "\$". An unterminated string gets a
  // closing quote added, and a lone trailing quote gives the empty string token.
  const Case cases[] = {
      {"x\"a\"\"b\"y", "", false, {"x|w", "\"a\"\"b\"|str", "y|w", "|eot"}},
      {"x\"a\"\"b\"y", "P", false, {"x|w", "\"a\\\"b\"|str", "y|w", "|eot"}},
      {"x\"a\"\"b\"y", "", true, {"x|w", "a\"\"b|str", "y|w", "|eot"}},
      {"\"a\\$b\"", "P", true, {"a\\\\\\$b|str", "|eot"}},
      {"\"abc", "", false, {"\"abc\"|str", "|eot"}},
      {"ab\"", "", false, {"ab|w", "\"\"|str", "|eot"}},
      {"\"ab\"\"", "", false, {"\"ab\"\"\"|str", "|eot"}},
  };
  for (const Case& c : cases) {
    SetUp();
    Set().recongnize_strings = true;
    Set().tz_conv_str = c.conv;
    Set().tz_strip_qmarks = c.strip;
    EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
  }
}

TEST_F(TokenizerTest, NumbersIdentifiersAndTypeCharacters) {
  Set().recognize_numbers = true;
  Set().p_recognize_vbtype_decl_chars = true;
  // "12ab" starts with a digit and is a number. "name$" keeps its type character out of the token,
  // and a lone "$" is an identifier.
  EXPECT_EQ(Tokens("12ab ab12 name$ $"), (Tokens_{"12ab|n", "ab12|id", "name|id", "$|id", "|eot"}));
  FindToken(State(), "");
  SetText("count% x");
  FindToken(State(), "");
  EXPECT_EQ(Cursor().p_vbtype, "%");
  FindToken(State(), "");
  // p_vbtype is reset for the next token "x", which has no type character.
  EXPECT_EQ(Cursor().p_vbtype, "");
}

TEST_F(TokenizerTest, KeywordsByCaseRuleAndSwitch) {
  AddStatement({kRoot}, "Dim", "k");
  // Keywords match case-sensitively by default, so "DIM" is only a word. Disabling keywords turns
  // it back into a word even when the case rule would match.
  EXPECT_EQ(Tokens("DIM"), (Tokens_{"DIM|w", "|eot"}));
  Set().keyword_case_sensetive = false;
  EXPECT_EQ(Tokens("DIM"), (Tokens_{"DIM|k", "|eot"}));
  Set().p_keywords_enabled = false;
  EXPECT_EQ(Tokens("DIM"), (Tokens_{"DIM|w", "|eot"}));
}

TEST_F(TokenizerTest, ExpandedKeywordFollowsItsVariable) {
  AddStatement({kRoot}, "\\$kw ", "k", {}, "u", true);
  Set().keyword_case_sensetive = false;
  SetVariable("kw", "Loop");
  // The keyword follows the current value of kw, so the same text changes its keyword with the
  // variable.
  EXPECT_EQ(Tokens("LOOP next"), (Tokens_{"LOOP|k", "next|w", "|eot"}));
  SetVariable("kw", "next");
  EXPECT_EQ(Tokens("LOOP next"), (Tokens_{"LOOP|w", "next|k", "|eot"}));
}

TEST_F(TokenizerTest, NativeSeparatorsAreSkippedAndStartPositionIsWhereTheScanBegan) {
  SetText("ab  cd");
  FindToken(State(), "");
  EXPECT_EQ(Cursor().tokenText, "ab");
  FindToken(State(), "");
  EXPECT_EQ(Cursor().tokenText, "cd");
  // The scan began at 3, the first blank after "ab", although "cd" itself starts at 5.
  EXPECT_EQ(Cursor().tokenStartPosition, 3);
  Set().native_separators = false;
  // With native separators off, blanks stay inside the word.
  EXPECT_EQ(Tokens("ab  cd"), (Tokens_{"ab  cd|w", "|eot"}));
}

TEST_F(TokenizerTest, EachCharacterAsSeparator) {
  Set().each_char_is_separator = true;
  Set().tz_separator_case = "U";
  // Every character, blank included, becomes its own separator and is converted to upper case.
  EXPECT_EQ(Tokens("a b"), (Tokens_{"A|s", " |s", "B|s", "|eot"}));
}

TEST_F(TokenizerTest, UpToReadsTextBeforeTheStringAndLeavesItUnread) {
  SetText("abc*/d");
  FindToken(State(), "*/");
  EXPECT_EQ(Cursor().tokenText, "abc");
  EXPECT_EQ(Cursor().tokenType, "");
  EXPECT_EQ(Cursor().position, 4);
  FindToken(State(), "zz");
  EXPECT_EQ(Cursor().tokenText, "*/d");
  // When "zz" is not found, the rest of the text is read and the position moves past the end: 6
  // bytes, so 7.
  EXPECT_EQ(Cursor().position, 7);
}

TEST_F(TokenizerTest, ElevenEndOfTextTokensThenOneFailureToken) {
  SetText("");
  for (int call = 1; call <= 11; ++call) {
    FindToken(State(), "");
    ASSERT_EQ(Cursor().tokenType, "eot") << call;
    EXPECT_EQ(Cursor().tokenText, "");
  }
  FindToken(State(), "");
  EXPECT_EQ(Cursor().tokenType, "exc");
  // After eleven "eot" tokens, one "exc" token carries the message and the nest. The next call
  // yields "eot" again.
  EXPECT_EQ(Cursor().tokenText.rfind("End of text has been met 10 times, \r\nN e s t :", 0), 0u);
  FindToken(State(), "");
  EXPECT_EQ(Cursor().tokenType, "eot");
}

TEST_F(TokenizerTest, EndOfTextFlagLeavesTheTokenAlone) {
  SetText("abc");
  Cursor().tokenText = "kept";
  Cursor().tokenType = "w";
  State().flags.endOfText = true;
  // With the end-of-text flag set, FindToken changes neither the token nor the position.
  FindToken(State(), "");
  EXPECT_EQ(Cursor().tokenText, "kept");
  EXPECT_EQ(Cursor().position, 1);
}

TEST_F(TokenizerTest, PositionBelowOneIsAReportedFailure) {
  SetText("abc");
  Cursor().position = -3;
  FindToken(State(), "");
  // A position of -3 saves error 5, sets stop and writes the position in the console message.
  EXPECT_EQ(State().diag.savedNumber, 5);
  EXPECT_TRUE(State().flags.stop);
  EXPECT_NE(console.text.find("in catching procedure \"Find Token is: \r\nTZ: POSITION: -3 \r\n"), std::string::npos)
      << console.text;
}

TEST_F(TokenizerTest, TraceLinesWithDebugOn) {
  Separators({"("});
  State().flags.debug = true;
  SetText("( (");
  FindToken(State(), "");
  EXPECT_NE(console.text.find("TZ: POSITION: 1 "), std::string::npos);
  EXPECT_NE(console.text.find("TZ: SEP=`( ...`(40 ...); event =1"), std::string::npos) << console.text;
  FindToken(State(), "");  // the list was complete when the blank was passed
  EXPECT_NE(console.text.find("TZ: NSEP=` `=32"), std::string::npos);
  // The plain form; the first line holds it as its beginning.
  std::size_t count = 0;
  // The plain form is written once for each of the two "(" matches.
  for (std::size_t at = 0; (at = console.text.find("TZ: SEP=`( ...`(40 ...)", at)) != std::string::npos; ++at) ++count;
  EXPECT_EQ(count, 2u);
}

TEST_F(TokenizerTest, DetailedTraceListsTheSeparatorsPassedBeforeTheMatch) {
  Separators({"(", ")", "["});
  State().flags.debug = State().flags.detailedDebug = true;
  SetText(")");
  FindToken(State(), "");
  const std::size_t first = console.text.find("Activated IN THE LIST:");
  ASSERT_NE(first, std::string::npos);
  // Only one list header is written. It names statement 1, "(", which was tried and did not match.
  // Statement 2, the match, is not listed, and statement 3 is never reached.
  EXPECT_EQ(console.text.find("Activated IN THE LIST:", first + 1), std::string::npos);
  EXPECT_NE(console.text.find("EVENT-STATEMENT 1\r\n", first), std::string::npos);
  EXPECT_EQ(console.text.find("EVENT-STATEMENT 2"), std::string::npos);
}

}  // namespace
}  // namespace tralvex::runtime_test
