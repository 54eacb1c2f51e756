// Inputs no schema writer intends: NUL bytes, bytes that are not UTF-8, a
// token of 10 MB, escape operators nested thousands deep, quoted texts and
// program blocks that never end, and schemas that never end their text.

#include <string>

#include "limits/limits_fixture.h"

namespace tralvex::limits {
namespace {

using MalformedInput = EngineRun;

const std::string kEndAtEot = "-  .eot  .end" + kCrLf;

TEST_F(MalformedInput, NulBytesPassThroughSchemaAndText) {
  Compile("|native_separators.F" + kCrLf + "-r  .w  :\"[\\z\"  .&  :\"]\"" + kCrLf + kEndAtEot);
  EXPECT_EQ(Convert(std::string("a\0b", 3)), std::string("[\0a\0b]", 6));
}

TEST_F(MalformedInput, AReportShowsNulBytesOfTheTextFragmentEscaped) {
  Compile("|native_separators.F" + kCrLf + "-r  .w  .str9" + kCrLf + kEndAtEot);
  Convert(std::string("a\0b", 3));
  EXPECT_TRUE(ConsoleHas(ReportLine(
      2048, "Original exc. 2048 Action takes bytes from position beyond text end." + kCrLf + "Position is 4, or " +
                kCrLf + "incorrect number of characters 9" + kCrLf + "in Vantor's byte operations.")))
      << console.text;
  EXPECT_TRUE(ConsoleHas(kCrLf + "a\\zb<<< LOCATION <<<<" + kCrLf));
  EXPECT_FALSE(Stopped());
}

// Case changes touch letters only: bytes that are not well-formed UTF-8
// come through as they were.
TEST_F(MalformedInput, InvalidUtf8SurvivesCaseChanges) {
  Compile("-r  .w  :\"\\U$token \"  :\"/\"" + kCrLf + "   .s  :\"\\L$token \"" + kCrLf + kEndAtEot +
          "declared  \"\xC3\x89\xFF\".s" + kCrLf);
  EXPECT_EQ(Convert("\xFF\xC3(ab\xE2\x82 \xC3\xA9t\xC3\xA9 \xC3\x89\xFF"),
            "\xFF\xC3(AB\xE2\x82/\xC3\x89T\xC3\x89/\xC3\xA9\xFF");
  EXPECT_EQ(engine.FailureReportCount(), 0);
}

TEST_F(MalformedInput, ATokenOfTenMegabytesIsOneWord) {
  Compile("-r  .w  :\"[\"  .&  :\"] \"" + kCrLf + kEndAtEot);
  const std::string word(10 * 1024 * 1024, 'w');
  const std::string result = Convert(word + " x");
  EXPECT_EQ(result.size(), word.size() + 7);
  EXPECT_EQ(result, "[" + word + "] [x] ");
}

// Operators that work on the rest of the text form a chain of any length;
// operator parameters nest up to 400 levels, and deeper nesting ends the
// text with a report instead of exhausting the stack.
TEST_F(MalformedInput, EscapeOperatorChainsOfAnyLengthAndBoundedNesting) {
  std::string chain;
  for (int k = 0; k < 50000; ++k) chain += "\\U\\L";
  const auto nested = [](int depth) {
    std::string text;
    for (int k = 0; k < depth; ++k) text += "\\#";
    return text + "x";
  };
  Compile("-r  a.w  :\"" + chain + "x\"" + kCrLf + "    b.w  :\"" + nested(400) + "\"" + kCrLf + "    c.w  :\"" +
          nested(401) + "\"" + kCrLf + kEndAtEot);
  EXPECT_EQ(Convert("a b"), "Xx");
  EXPECT_EQ(engine.FailureReportCount(), 0);
  EXPECT_EQ(Convert("c"), "");
  EXPECT_TRUE(ConsoleHas(ReportLine(2048, "Escape operators are nested deeper than 400 levels."))) << console.text;
  EXPECT_EQ(Convert("b"), "x");  // a 2048 ends only its text
}

// Each "\D" doubles the backslashes of the rest of the text, so a chain of
// them over one line end grows exponentially: 28 would make 128 MiB, 40 half a
// terabyte. An expansion that produces far more than it reads is refused as
// running out of memory would be, before the memory is taken.
TEST_F(MalformedInput, GrowingOperatorChainsAreRefusedBeforeMemoryRunsOut) {
  std::string chain;
  for (int k = 0; k < 28; ++k) chain += "\\D";
  Compile("-r  .w  :\"" + chain + "\\l\"" + kCrLf + kEndAtEot);
  EXPECT_EQ(Convert("x").size(), 0u);
  EXPECT_TRUE(ConsoleHas(ReportLine(7, "Out of memory")));
  EXPECT_TRUE(Stopped());
}

TEST_F(MalformedInput, AQuotedPartWithoutClosingQuoteEndsAtTheEndOfTheSchema) {
  Compile(kEndAtEot + "-r  .w  :\"abc");
  EXPECT_FALSE(ConsoleHas("E x c e p t i o n"));
  EXPECT_EQ(Convert("x"), "abc");
}

TEST_F(MalformedInput, AStringLiteralWithoutClosingQuoteEndsAtTheEndOfTheText) {
  Compile("|recongnize_strings.T" + kCrLf + "-r  .str  :\"<\"  .&  :\">\"" + kCrLf + kEndAtEot);
  EXPECT_EQ(Convert("\"abc"), "<\"abc\">");
  EXPECT_EQ(Convert("\""), "<\"\">");
}

TEST_F(MalformedInput, AProgramBlockWithoutEndStopsTheCompiler) {
  Compile("-r  .w  .&" + kCrLf + "|program" + kCrLf + "+n.1" + kCrLf);
  EXPECT_TRUE(ConsoleHas(ReportLine(2064, "Unexpectable action-program end."))) << console.text;
  EXPECT_TRUE(
      ConsoleHas("in catching procedure \"proc_Schema is: " + kCrLf + "Parsing command+n in program block. " + kCrLf));
  EXPECT_TRUE(Stopped());
}

// Without an "eot" statement the tokenizer's twelfth end-of-text result is an
// "exc" token; unanswered, it is written out and ends the text.
TEST_F(MalformedInput, ASchemaWithoutEndOfTextEndsAfterTheExcToken) {
  Compile("-r  .w  .&" + kCrLf);
  EXPECT_EQ(Convert("a b"), "ab");
  EXPECT_TRUE(ConsoleHas(kCrLf + "End of text has been met 10 times, " + kCrLf + "N e s t :             -r " + kCrLf));
  EXPECT_EQ(engine.FailureReportCount(), 1);
  EXPECT_EQ(Convert("c"), "c");
}

}  // namespace
}  // namespace tralvex::limits
