/*
 * Checks the text the listing routines write to the console. PrintEventStatement shows one
 * statement's nest, pattern, scope and action records, PrintCompiledSchema frames every statement,
 * FormatActionRecord renders a single record and IndentedTrace indents trace text by the nest
 * depth. Most tests compile the statements behind the example's double backslash and compare the
 * output with literal listings. The last test goes through ConverterEngine and compares what
 * reaches its write sink.
 */
#include "engine/schema/listing.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "engine/diagnostics/trace.h"
#include "schema_test_support.h"
#include "support/worked_example.h"
#include "tralvex/converter_engine.h"
#include "tralvex/engine_error.h"

namespace tralvex {
namespace {

using schema_test::CompileText;

// The statements behind the two backslashes, then the end marker and a text.
const std::string kExampleSchema =
    std::string(test_support::kParenthesisSchema).substr(std::string(test_support::kParenthesisSchema).find("\\\\") + 2) +
    "|\r\na (b) c\r\n";

// How PrintEventStatement(3) shows the "(" statement of that schema.
const char kStatement3Listing[] =
    "\r\n"
    "EVENT-STATEMENT 3\r\n"
    "     nest  -r      \r\n"
    "  pattern  (.s\r\n"
    "    scope  u\r\n"
    "    queue    =   paren...  state_shift=1\r\n"
    "  :   [/P.&..\r\n"
    " \r\n";

class ListingTest : public schema_test::SchemaTest {};

TEST_F(ListingTest, EventStatementsOfTheWorkedExample) {
  CompileText(kExampleSchema);
  ClearConsole();
  PrintEventStatement(3);
  EXPECT_EQ(Console(), kStatement3Listing);
  ClearConsole();
  // Statement 2 has no actions, so no queue line follows and its scope line ends with a blank.
  PrintEventStatement(2);
  EXPECT_EQ(Console(),
            "\r\n"
            "EVENT-STATEMENT 2\r\n"
            "     nest  -schema      \r\n"
            "  pattern  .a\r\n"
            "    scope  u \r\n");
}

TEST_F(ListingTest, DetailedDebugShowsIndexes) {
  CompileText(kExampleSchema);
  // Detailed debug prefixes each nest entry with its state index, shows the statement's action
  // range 4 to 5 and appends the target's index to the shifted state.
  State().flags.detailedDebug = true;
  ClearConsole();
  PrintEventStatement(3);
  EXPECT_EQ(Console(),
            "\r\n"
            "EVENT-STATEMENT 3\r\n"
            "     nest  3:-r      \r\n"
            "  pattern  (.s\r\n"
            "    scope  u\r\n"
            "    queue   :4::::5:  =   paren(7)...  state_shift=1\r\n"
            "  :   [/P.&..\r\n"
            " \r\n");
}

TEST_F(ListingTest, PatternDisplayAndEscapedRecords) {
  CompileText("a \"\\l\".s  :\"\\l\"\r\n  \"$v\".w\r\n");
  ClearConsole();
  PrintEventStatement(3);
  // The pattern keeps its schema spelling \l, while the action's operand is listed as the escaped
  // \r\n.
  EXPECT_NE(Console().find("  pattern  \\l.s\r\n"), std::string::npos) << Console();
  EXPECT_NE(Console().find("  :   \\r\\n/P.&..\r\n"), std::string::npos) << Console();
  ClearConsole();
  PrintEventStatement(4);
  // A variable pattern is shown with the mode /V after its type.
  EXPECT_NE(Console().find("  pattern  \\$v .w/V\r\n"), std::string::npos) << Console();
}

TEST_F(ListingTest, WholeListingFramesTheStatements) {
  // Keeping only slot 0 leaves no statements, so only the header and footer are written.
  State().schema.statements.resize(1);
  ClearConsole();
  PrintCompiledSchema();
  EXPECT_EQ(Console(), "\r\n\r\nCOMPILED SCHEMA:\r\n\r\nCOMPILED SCHEMA END\r\n");
  Reset();
  // After Reset only the two built-in statements are listed.
  PrintCompiledSchema();
  EXPECT_NE(Console().find("EVENT-STATEMENT 1\r\n"), std::string::npos);
  EXPECT_NE(Console().find("EVENT-STATEMENT 2\r\n"), std::string::npos);
  EXPECT_EQ(Console().find("EVENT-STATEMENT 3"), std::string::npos);
}

TEST_F(ListingTest, StatementNumberOutOfRange) {
  const struct {
    std::int32_t number;
    std::string message;
  } cases[] = {
      {3, "Event number is greated than events' quantity."},
      {1001, "Event number is greated than Ubound_es_M."},
  };
  for (const auto& c : cases) {
    try {
      PrintEventStatement(c.number);
      ADD_FAILURE() << c.number;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), 2064);
      EXPECT_EQ(e.description(), c.message);
    }
  }
}

TEST_F(ListingTest, ActionRecordForms) {
  State().schema.states.resize(5);  // four registered states
  auto record = [](std::string kind, std::string operand1, std::string mode1, std::string type, std::string target,
                   std::string operand2, std::string mode2, std::int32_t index, std::int32_t shift) {
    ActionRecord r;
    r.kind = std::move(kind);
    r.operand1 = std::move(operand1);
    r.operand1Mode = std::move(mode1);
    r.actionType = std::move(type);
    r.target = std::move(target);
    r.operand2 = std::move(operand2);
    r.operand2Mode = std::move(mode2);
    r.stateIndex = index;
    r.nestShift = shift;
    return r;
  };
  const struct {
    ActionRecord record;
    std::string text;
  } cases[] = {
      {record(":", "y", "p", "&", "", "", "p", 0, 0), "  :   y.&.."},
      {record(":", "a", "V", "&", "", "", "p", 0, 0), "  :   a/V.&.."},
      {record(":", "", "p", "p", "+n", "1", "p", 0, 0), "  :   .p.+n.1"},
      {record(":", "", "p", "p", "x", "v", "P", 0, 0), "  :   .p.x.v/P"},
      {record(":", "", "p", "p", "x", "", "P", 0, 0), "  :   .p.x./P"},
      {record("+", "", "p", "bot", "", "", "p", 0, 0), "  +   .bot.."},
      {record("=", "x", "p", "", "", "", "p", 0, 1), "  =   x(not indexed yet) ...  state_shift=1"},
      {record("=", "x", "p", "", "", "", "p", 3, -2), "  =   -r...  state_shift=-2"},
      {record("A", "x", "p", "", "", "", "p", 9, 1),
       "  A   (exception: state index9 is greater than indexed states number.)...  state_shift=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatActionRecord(c.record), c.text);
}

TEST_F(ListingTest, IndentedTraceFollowsTheNestDepth) {
  // At depth 2 each indented line starts with three tabs, one more than the depth.
  State().nest.depth = 2;
  const struct {
    std::string text;
    bool lineEnd;
    std::string written;
  } cases[] = {
      {"a\r\nb", true, "\r\n\t\t\t.     a\r\n\t\t\t.     b"},
      {"a\r\nb", false, "a\r\n\t\t\t.     b"},
      {"x\ny\rz", false, "x^ny^rz"},
      {std::string("n\0l", 3), false, "n^zl"},
  };
  for (const auto& c : cases) {
    ClearConsole();
    IndentedTrace(c.text, c.lineEnd);
    EXPECT_EQ(Console(), c.written) << c.text;
  }
}

TEST(ListingThroughEngine, CompiledSchemaOfTheWorkedExample) {
  schema_test::CaptureSink sink;
  ConverterEngine engine;
  engine.give_write_method(&sink, "D");
  // The schema text begins with a title line and the double backslash, followed by the same
  // statements the other tests compile.
  engine.Go("", std::string("Example\r\n\\\\") + kExampleSchema, "N", "N");
  sink.written.clear();
  engine.PrintCompiledSchema();
  const std::string& listing = sink.written;
  const std::string statement3 = kStatement3Listing;
  EXPECT_EQ(listing.rfind("\r\n\r\nCOMPILED SCHEMA:\r\n", 0), 0u) << listing;
  // The engine's listing of statement 3 must match the direct console listing exactly.
  EXPECT_NE(listing.find(statement3), std::string::npos) << listing;
  EXPECT_NE(listing.find("EVENT-STATEMENT 7\r\n"), std::string::npos);
  EXPECT_EQ(listing.find("EVENT-STATEMENT 8"), std::string::npos);
  // 23 is the length of the footer together with its line breaks.
  EXPECT_EQ(listing.substr(listing.size() - 23), "\r\nCOMPILED SCHEMA END\r\n");
}

}  // namespace
}  // namespace tralvex
