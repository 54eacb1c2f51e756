/*
 * Checks lines that begin with the immediate mark |. A bare | ends the schema part and queues the
 * start events when met in the schema state. |=name.value assigns a variable, |setting.value
 * changes a setting, and a |program block through end_program appends commands to the last
 * statement. RunImmediateAction is also called on a prepared cursor to check its answers. Queue
 * lists the queued records as type:operand1, and Commands shows a statement's action records
 * without the nest shift.
 */
#include "engine/schema/immediate_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/variables.h"
#include "schema_test_support.h"

namespace tralvex {
namespace {

using schema_test::CompileText;

class ImmediateActionsTest : public schema_test::SchemaTest {
 protected:
  static std::vector<std::string> Queue() {
    std::vector<std::string> shown;
    for (const ActionRecord& r : QueuedRecords()) shown.push_back(r.actionType + ":" + r.operand1);
    return shown;
  }
  static std::vector<std::string> Commands(std::int32_t statement) {
    std::vector<std::string> shown;
    const EventStatement& s = Statement(statement);
    if (s.firstAction == 0) return shown;
    for (std::int32_t k = s.firstAction; k <= s.lastAction; ++k) {
      const ActionRecord& a = Action(k);
      shown.push_back(a.kind + "|" + a.operand1 + "/" + a.operand1Mode + "|" + a.actionType + "|" + a.target + "|" +
                      a.operand2 + "/" + a.operand2Mode);
    }
    return shown;
  }
};

TEST_F(ImmediateActionsTest, EndMarkerPositions) {
  const struct {
    std::string text;
    bool endOfText;
    std::int32_t statements;  // compiled from the text
  } cases[] = {
      {"\r\n|\r\nb x.w\r\n", true, 0},                      // before the first statement: nothing more is read
      {"a x.w\r\n|\r\nb y.w\r\n", false, 1},                // at a line start behind a statement
      {"a x.w\r\n\r\n' note\r\n|\r\nb y.w\r\n", false, 1},
      {"a\r\n|\r\nb y.w\r\n", false, 0},                    // behind a nest list alone
      {"a x.w :1 |\r\nb y.w\r\n", true, 2},                 // behind a blank in a clause line: only the clause ends
      {"a x.w\r\n  |\r\nb y.w\r\n", true, 2},
  };
  // Whether compilation stops at the marker or runs on to the end, bot and bop are queued and the
  // nest drops back to one level. Before the first statement the marker ends everything and
  // nothing after it is compiled. Inside a clause line it ends only that clause, and the following
  // statement still compiles.
  for (const auto& c : cases) {
    Reset();
    CompileText(c.text);
    EXPECT_EQ(State().flags.endOfText, c.endOfText) << c.text;
    EXPECT_FALSE(State().flags.stop) << c.text;
    EXPECT_EQ(UserStatements(), c.statements) << c.text;
    EXPECT_EQ(Queue(), (std::vector<std::string>{"bot:", "bop:"})) << c.text;
    EXPECT_TRUE(State().flags.projectUnitStarted) << c.text;
    EXPECT_EQ(State().nest.depth, 1) << c.text;
  }
}

TEST_F(ImmediateActionsTest, MarkerBehindAStatementLeavesTheRestForTheTextLoop) {
  CompileText("a x.w\r\n|\r\nsource text");
  // The cursor stops on the line break behind the marker, so the rest stays for the source-text
  // pass.
  EXPECT_EQ(State().cursor.text.substr(static_cast<std::size_t>(State().cursor.position - 1)), "\r\nsource text");
}

TEST_F(ImmediateActionsTest, StartEventsCarryTheUnitNames) {
  UnitNames& unit = State().unit;
  unit.p_file = "a.txt";
  unit.p_extension = "txt";
  unit.p_local_path = "sub";
  unit.currentSourceFolder = "/proj/sub";
  CompileText("|\r\n");
  // Here a bof record carrying the local path appears between bot, which carries the extension,
  // and bop, which carries the file name and is queued last.
  EXPECT_EQ(Queue(), (std::vector<std::string>{"bot:txt", "bof:sub", "bop:a.txt"}));
}

TEST_F(ImmediateActionsTest, NoStartEventsOutsideTheSchemaState) {
  // Depth 1 means the schema state was already left, so the marker queues nothing while the
  // statement before it still compiles.
  State().nest.depth = 1;
  CompileText("a x.w\r\n|\r\n");
  EXPECT_TRUE(Queue().empty());
  EXPECT_FALSE(State().flags.projectUnitStarted);
  EXPECT_EQ(UserStatements(), 1);
}

TEST_F(ImmediateActionsTest, RunnerAnswers) {
  const struct {
    std::string text;
    bool endOfText;
    int answer;
  } cases[] = {
      {"| x", false, kImmediateEndMarker},
      {"|", false, kImmediateEndMarker},
      {"| x", true, kImmediateStop},
      {"|=z.1 x", false, kImmediateDone},
      {"|=z.1 x", true, kImmediateStop},
  };
  // | followed by a blank or by the text's end answers with the end marker, and =z.1 answers done.
  // Either answer turns into stop once endOfText is set, and the stored immediate position is
  // cleared after every call.
  for (const auto& c : cases) {
    Reset();
    State().cursor.text = c.text;
    State().cursor.position = 1;
    State().flags.endOfText = c.endOfText;
    EXPECT_EQ(RunImmediateAction(), c.answer) << c.text;
    EXPECT_EQ(State().cursor.immediateActionPosition, 0) << c.text;
  }
}

TEST_F(ImmediateActionsTest, SingleCommands) {
  CompileText(
      "|=x.5\r\n"
      "|=y.\"<$x >\"\r\n"
      "|allow_orphan_states.Y\r\n"
      "|no_such_command.1\r\n"
      "a q.w\r\n");
  EXPECT_EQ(GetVariable("x"), "5");
  EXPECT_EQ(GetVariable("y"), "<5>");  // a quoted operand with a variable is expanded first
  EXPECT_TRUE(State().settings.allow_orphan_states);
  EXPECT_FALSE(State().flags.stop);  // unknown names are no embedded commands here
  EXPECT_EQ(UserStatements(), 1);
}

TEST_F(ImmediateActionsTest, ProgramBlockAddsCommandsToTheLastStatement) {
  CompileText(
      "a x.w :1\r\n"
      "|program\r\n"
      "  +n.1\r\n"
      "  ' a comment\r\n"
      "\r\n"
      "  show\r\n"
      "end_program\r\n"
      "b y.w\r\n");
  // Each command line becomes a : record of type p, with the command name as target and its value
  // as operand2. Comment and blank lines add nothing, and the lines after end_program compile as
  // statements again.
  EXPECT_EQ(Commands(3), (std::vector<std::string>{":|1/p|&||/p", ":|/p|p|+n|1/p", ":|/p|p|show|/p"}));
  ASSERT_EQ(UserStatements(), 2);
  EXPECT_EQ(Statement(4).pattern, "y");
}

TEST_F(ImmediateActionsTest, ProgramBlockBeforeTheFirstStatementJoinsTheBuiltInOne) {
  CompileText("|program\r\n=v.\"q\"\r\nend_program\r\na x.w\r\n");
  // With no user statement yet, the commands go to built-in statement 2 and the first user
  // statement gets none.
  EXPECT_EQ(Commands(2), (std::vector<std::string>{":|/p|p|=v|q/P"}));
  EXPECT_EQ(Statement(3).firstAction, 0);
}

TEST_F(ImmediateActionsTest, ProgramBlockWithoutEnd) {
  CompileText("a x.w\r\n|program\r\n  +n.1\r\n");
  EXPECT_TRUE(State().flags.stop);
  // The block runs into the text's end and fails with number 2064. The status line names the last
  // command parsed.
  EXPECT_EQ(State().diag.savedNumber, 2064);
  EXPECT_EQ(State().diag.savedDescription, "Unexpectable action-program end.");
  EXPECT_EQ(State().diag.statusLine, "Parsing command+n in program block. ");
}

}  // namespace
}  // namespace tralvex
