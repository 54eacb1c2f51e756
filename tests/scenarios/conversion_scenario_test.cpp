// Whole conversions through the engine's public face that exercise the
// tokenizer, recognition, the dialog nest and the action interpreter.

#include <gtest/gtest.h>

#include <string>

#include "tralvex/converter_engine.h"

#include "support/console_capture.h"
#include "support/worked_example.h"

namespace tralvex {
namespace {

using Console = test_support::ConsoleCapture;

// Routes the engine's console output into `console.text` through give_write_method with mode "D",
// so each test can search everything the engine reported.
class ConversionScenario : public ::testing::Test {
 protected:
  void SetUp() override { engine.give_write_method(&console, "D"); }

  // Two runs on one engine: the first compiles the statements, placed after the "Schema" line and
  // the two backslashes, and the second converts `source` with that schema; only the second run's
  // result text is returned.
  std::string Convert(const std::string& schemaStatements, const std::string& source) {
    engine.Go("", "Schema\r\n\\\\\r\n" + schemaStatements, "N", "N");
    engine.Go("", source, "N", "N");
    return engine.GetResultText();
  }

  // A plain substring search over all console output written so far.
  bool ConsoleHas(const std::string& text) const { return console.text.find(text) != std::string::npos; }

  ConverterEngine engine;
  Console console;
};

// Schema and source come in a single Go call, the worked example's schema followed by a "|" line
// and then the text; the expected peak nest of 2 is the starting level plus the one entered at
// "(".
TEST_F(ConversionScenario, ParenthesisExampleInOneText) {
  engine.Go("demo.txt", std::string(test_support::kParenthesisSchema) + "|\r\na (b) c", "N", "N");
  EXPECT_EQ(engine.GetResultText(), "a[*]c");
  EXPECT_EQ(engine.FailureReportCount(), 0);
  EXPECT_TRUE(ConsoleHas("\r\n\r\nC O M P I L I N G   S C H E M A\r\n"));
  EXPECT_TRUE(ConsoleHas("\r\nS C H E M A   C O M P I L E D\r\n\r\n"));
  EXPECT_TRUE(ConsoleHas("  Maximum nest reached = 2\r\n")) << console.text;
}

// "(" writes "[" and enters paren, where every word writes "*" and ")" leaves again writing "]";
// outside, words are copied, so "a (b) c (d)" gives "a[*]c[*]", the second pair showing that the
// state was left.
TEST_F(ConversionScenario, ParenthesisExampleAsSchemaThenSource) {
  const std::string schema =
      "-r  \"(\".s  >paren  :\"[\"\r\n"
      "    .w  .&\r\n"
      "paren  \")\".s  <  :\"]\"\r\n"
      "    .w  :\"*\"\r\n"
      "-  .eot  .end\r\n";
  EXPECT_EQ(Convert(schema, "a (b) c (d)"), "a[*]c[*]");
}

// Separators and keywords declared in a state that is never entered: the
// tokenizer uses them, and every token reaches the "a" statement.
const char* const kEchoTokens =
    "-  .bot\r\n"
    "   .eop\r\n"
    "   .eot  .end\r\n"
    "   .a  :\"$token |$type ;\"\r\n";

// The expected output shows the keyword and the name lower-cased, the "$" declaration character
// dropped from "Name$", and the doubled quote inside the string literal given back as a backslash
// escape.
TEST_F(ConversionScenario, VbscriptTokens) {
  const std::string schema = std::string(
                                 "|percept.VBSCRIPT\r\n"
                                 "|=p_recognize_vbtype_decl_chars.\"T\"\r\n"
                                 "decl  \"=\".s\r\n"
                                 "      \"+\".s\r\n"
                                 "      \"dim\".k\r\n") +
                             kEchoTokens;
  EXPECT_EQ(Convert(schema, "Dim Name$ = \"A\"\"B\" + 12"), "dim|k;name|id;=|s;\"A\\\"B\"|str;+|s;12|n;");
}

// With "=" declared before "==", "a==b" splits into two "=" separators; a fresh engine compiles
// the reversed order, so the first schema's declarations play no part, and there "==" is one
// token.
TEST_F(ConversionScenario, FirstDeclaredSeparatorWins) {
  EXPECT_EQ(Convert("decl  \"=\".s\r\n      \"==\".s\r\n" + std::string(kEchoTokens), "a==b"),
            "a|w;=|s;=|s;b|w;");
  ConverterEngine fresh;
  fresh.give_write_method(&console, "D");
  fresh.Go("", "Schema\r\n\\\\\r\ndecl  \"==\".s\r\n      \"=\".s\r\n" + std::string(kEchoTokens), "N", "N");
  fresh.Go("", "a==b", "N", "N");
  EXPECT_EQ(fresh.GetResultText(), "a|w;==|s;b|w;");
}

// Seven source bytes: .word and .bword each answer with a number, .str3 with "xyz", and .char then
// finds no bytes left, so the text ends with report 2048 and "never" is not written.
TEST_F(ConversionScenario, ByteActionsEndTheTextWithTheirFailure) {
  const std::string schema =
      "-  .bot  .word  :\"$token ;\"  .bword  :\"$token ;\"  .str3  :\"$token ;\"  .char  :\"never\"\r\n"
      "   .eot  .end\r\n";
  const std::string source = std::string("\x00\x01\x02\xFF", 4) + "xyz";
  EXPECT_EQ(Convert(schema, source), "1;65282;xyz;");
  EXPECT_TRUE(ConsoleHas("E x c e p t i o n :   2048 Original exc. 2048 Action takes bytes from position beyond "
                         "text end.\r\nPosition is 8\r\nin Vantor's byte operations.\r\n"))
      << console.text;
  EXPECT_EQ(engine.FailureReportCount(), 1);
}

// Each unrecognised word raises exc, which the schema answers with "!", so "a b" gives "!!" and no
// failure is counted.
TEST_F(ConversionScenario, UnrecognisedEventAnsweredByTheSchemaIsNoFailure) {
  const std::string schema =
      "-r  .exc  :\"!\"\r\n"
      "    .eot  .end\r\n";
  EXPECT_EQ(Convert(schema, "a b"), "!!");
  EXPECT_EQ(engine.FailureReportCount(), 0);
}

// With no statement for end of text, "a" and "b" are copied, then end of text goes unanswered; the
// console reports it met 10 times together with the nest, and one failure is counted.
TEST_F(ConversionScenario, TextWithoutEndOfTextStatementEndsOnTheTwelfthEndOfText) {
  EXPECT_EQ(Convert("-r  .w  .&\r\n", "a b"), "ab");
  EXPECT_TRUE(ConsoleHas("\r\nEnd of text has been met 10 times, \r\nN e s t :             -r \r\n"));
  EXPECT_EQ(engine.FailureReportCount(), 1);
}

// "<" enters tag and "+" raises "<" again there, writing "{"; words in tag are written through \U
// as "B", and ">" leaves tag writing "}", giving "x{B}y".
TEST_F(ConversionScenario, StateChangeAndReRaisedToken) {
  // "+" with nothing behind it raises the current token again in the new state.
  const std::string schema =
      "-r  \"<\".s  >tag  +\r\n"
      "    .w  .&\r\n"
      "tag  \"<\".s  :\"{\"\r\n"
      "     \">\".s  <  :\"}\"\r\n"
      "     .w  :\"\\U$token \"\r\n"
      "-  .eot  .end\r\n";
  EXPECT_EQ(Convert(schema, "x <b> y"), "x{B}y");
}

// "[" opens the stream "inner" and "]" closes it, so "b" and "c" go to the variable instead of the
// result and end of text writes it as "<bc>" behind "ad".
TEST_F(ConversionScenario, StreamsCollectOutputInAVariable) {
  const std::string schema =
      "-r  \"[\".s  .+inner\r\n"
      "    \"]\".s  .-inner\r\n"
      "    .w  .&\r\n"
      "    .eot  :\"<$inner >\"  .end\r\n";
  EXPECT_EQ(Convert(schema, "a [b c] d"), "ad<bc>");
}

}  // namespace
}  // namespace tralvex
