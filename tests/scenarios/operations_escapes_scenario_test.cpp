// Whole conversions whose schemas lean on operations, escapes, settings and
// embedded commands.

#include <gtest/gtest.h>

#include <string>

#include "tralvex/converter_engine.h"

#include "support/console_capture.h"

namespace tralvex {
namespace {

using Console = test_support::ConsoleCapture;

// One whole conversion: schema statements, source, expected result, an optional console substring
// and the expected failure count.
struct Case {
  std::string title;
  std::string schema;  // the statements after the two backslashes
  std::string source;
  std::string result;
  std::string consoleHas;  // checked when not empty
  int failures;
};

// In the first case each word appends itself and one blank to "words", so \S gives 22 for "Hello
// brave new world " and "count" reaches 4; ..? runs the next action when it holds and the one
// after it otherwise, so only "new" writes "<yes>".
const Case kCases[] = {
    {"counting words with operations and escapes",
     "-r  .w  ..&words.\"$token  \"  ..+count.1  ..?token.\"new\"  :\"<yes>\"  :\"-\"\r\n"
     "    .eot  :\"\\U$words \"  :\"|\\S$words \"  :\"|$count \"  .end\r\n",
     "Hello brave new world", "--<yes>-HELLO BRAVE NEW WORLD |22|4", "", 0},
    {"a variable reference consumes one blank",
     "-r  .w  ..=who.\"Ann\"  :\"Hello $who today\"  .end\r\n", "x", "Hello Anntoday", "", 0},
    {"fill, hex, replace and substring operators",
     "-r  .w  :\"<\\e3.0,$token >\"  :\"\\x$token \"  :\"\\Ra.o,$token \"  :\"\\M2.2,$token \"  :\"|\"\r\n"
     "    .eot  .end\r\n",
     "ab cab",
     "<000ab>6162obb|<000cab>636162cobab|", "", 0},
    {"choosing between the next two actions",
     "-r  .w  ..=lang.\"vb\"  ..?lang.\"vb\"  :\"yes\"  :\"no\"  ..?lang.vb  :\"yes\"  :\"no\"  .end\r\n", "x",
     "yesno", "", 0},
    {"an immediate command changes the variable mark",
     "|ALPH_Variable.%\r\n-r  .w  :\"[%token ]\"\r\n    .eot  .end\r\n", "a b", "[a][b]", "", 0},
    {"the embedded hello command", "-r  .w  ..hello.world  .end\r\n", "x", "", "hello world\r\n", 0},
    {"an unknown command stops the run", "-r  .w  :\"a\"  ..Hello.world  :\"b\"\r\n", "x y", "a",
     "Command `Hello` does not exist ...", 1},
    {"a failed operation ends the text", "-r  .w  :\"a\"  ..+n  :\"b\"\r\n", "x y", "a",
     " In operation: \"+n\",\r\n Operand 2: \r\n has value: x\r\n", 1},
};

// Every case gets its own engine and console, so no variable, setting or failure count from one
// case carries into the next; the title labels each failed expectation.
TEST(OperationsEscapesScenario, Conversions) {
  for (const Case& c : kCases) {
    ConverterEngine engine;
    Console console;
    engine.give_write_method(&console, "D");
    engine.Go("", "Schema\r\n\\\\\r\n" + c.schema, "N", "N");
    engine.Go("", c.source, "N", "N");
    EXPECT_EQ(engine.GetResultText(), c.result) << c.title;
    // An empty consoleHas means the console is not checked for that case.
    if (!c.consoleHas.empty()) {
      EXPECT_NE(console.text.find(c.consoleHas), std::string::npos) << c.title << "\n" << console.text;
    }
    EXPECT_EQ(engine.FailureReportCount(), c.failures) << c.title;
  }
}

}  // namespace
}  // namespace tralvex
