/*
 * Tests of the interpreter's actions. Each test queues ActionRecords built by Act in run order and
 * drains them through proc_Queue. It then checks variables, result text, the console, the cursor,
 * flags and saved diagnostics. Tables call SetUp again for each case, so no case sees the state
 * another left.
 */
#include <gtest/gtest.h>

#include "engine/runtime/interpreter.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

class ActionsTest : public RuntimeFixture {
 protected:
  // The entries are queued and run at once on the shared state. The result text keeps growing
  // across calls until SetUp resets it.
  void Run(std::vector<ActionRecord> entries) {
    QueueInRunOrder(std::move(entries));
    proc_Queue(State());
  }
  std::string Result() const { return State().output.resultText; }
};

TEST_F(ActionsTest, Assignments) {
  struct Case {
    ActionRecord action;
    const char* variable;
    const char* value;
  };
  // "=" with the operands "a" and "b" replaces each "a" in "banana", giving "bbnbnb". "A" matches
  // nothing, so the match is case-sensitive. An empty operand flagged "p" takes the current token
  // "tok", while "P" keeps it empty.
  const Case cases[] = {
      {Act("=", "banana", "P", "a", "b", "P"), "token", "bbnbnb"},
      {Act("=", "banana", "P", "A", "b", "P"), "token", "banana"},
      {Act("=x", "value", "P"), "x", "value"},
      {Act("&x", "value", "P"), "x", "value"},
      {Act("~x", "value", "P"), "x", "value"},
      {Act("Ix", "value", "P"), "x", "value"},
      {Act("=x", "", "p"), "x", "tok"},
      {Act("=x", "", "P"), "x", ""},
  };
  for (const Case& c : cases) {
    SetUp();
    State().cursor.tokenText = "tok";
    SetVariable("x", "old");
    Run({c.action});
    EXPECT_EQ(GetVariable(c.variable), c.value) << c.action.actionType << " " << c.action.operand1;
    EXPECT_EQ(Result(), "");
  }
}

TEST_F(ActionsTest, CaseAndTrimActions) {
  struct Case {
    ActionRecord action;
    const char* variable;
    const char* value;
  };
  // "Uxyz" still upper-cases the token, so the letters after U do not pick a target here. A fourth
  // operand "v" sends the result of "L" to the variable v.
  const Case cases[] = {
      {Act("U", "abc", "P"), "token", "ABC"},
      {Act("Uxyz", "abc", "P"), "token", "ABC"},
      {Act("L", "ABC", "P", "v"), "v", "abc"},
      {Act("T", "  a b  ", "P"), "token", "a b"},
      {Act("U", "", "p"), "token", "TOK"},
  };
  for (const Case& c : cases) {
    SetUp();
    State().cursor.tokenText = "tok";
    Run({c.action});
    EXPECT_EQ(GetVariable(c.variable), c.value) << c.action.actionType;
  }
}

TEST_F(ActionsTest, QueueEmptyingActions) {
  // Each of these types empties the queue, so the two "&" writes queued after it never run.
  for (const char* type : {"0", "05", "1", "1x"}) {
    SetUp();
    Run({Act(type), Act("&", "dropped", "P"), Act("&", "dropped", "P")});
    EXPECT_EQ(Result(), "") << type;
    EXPECT_TRUE(State().queue.entries.empty());
  }
}

TEST_F(ActionsTest, OutputActionsAndThePendingBreak) {
  // With a nest depth and a two-space indent, "i" and "I" each put "\r\n" plus the indent before
  // the next output. This gives "\r\n  ab\r\n  c".
  SetNest({kRoot, 5});
  State().settings.indent = "  ";
  Run({Act("i"), Act("&", "a", "P"), Act("&", "b", "P"), Act("I"), Act("&", "c", "P")});
  EXPECT_EQ(Result(), "\r\n  ab\r\n  c");

  SetUp();
  // "~" writes only to the console. The result text receives just the later "&" output.
  Run({Act("i"), Act("~", "raw", "P"), Act("&", "x", "P")});
  EXPECT_EQ(console.text, "raw");
  EXPECT_EQ(Result(), "x");
}

TEST_F(ActionsTest, EndStopAndDoNothing) {
  // "n" does nothing, and "end" sets endOfText without stop and skips the rest of the queue.
  // "stop" sets both flags.
  Run({Act("n"), Act("end"), Act("&", "not run", "P")});
  EXPECT_TRUE(State().flags.endOfText);
  EXPECT_FALSE(State().flags.stop);
  EXPECT_EQ(Result(), "");
  SetUp();
  Run({Act("stop")});
  EXPECT_TRUE(State().flags.endOfText && State().flags.stop);
}

TEST_F(ActionsTest, StepBackRereadsTheCurrentToken) {
  SetText("alpha beta");
  State().cursor.position = 7;
  State().cursor.tokenStartPosition = 1;
  Run({Act("<")});
  EXPECT_EQ(State().cursor.position, 1);
}

TEST_F(ActionsTest, ChoiceBetweenTheNextTwoActions) {
  for (const char* lang : {"vb", "js"}) {
    SetUp();
    SetVariable("lang", lang);
    // "?lang" compares the variable lang with "vb". A match runs the first of the next two
    // actions, otherwise the second runs, and both leave the queue. With the last flag "p", "vb"
    // is read as a variable holding "other", so the compare fails and "no" is written.
    Run({Act("p", "", "p", "?lang", "vb", "P"), Act("&", "yes", "P"), Act("&", "no", "P")});
    EXPECT_EQ(Result(), std::string(lang) == "vb" ? "yes" : "no");
    EXPECT_TRUE(State().queue.entries.empty());
  }
  SetUp();
  SetVariable("lang", "vb");
  SetVariable("vb", "other");
  Run({Act("p", "", "p", "?lang", "vb", "p"), Act("&", "yes", "P"), Act("&", "no", "P")});
  EXPECT_EQ(Result(), "no");
}

TEST_F(ActionsTest, NamedOperationFallsThroughToSettingsAndEmbeddedCommands) {
  // "=v" is run as a command, and "recognize_numbers" falls through to a setting. An unknown name
  // saves 2064 and sets stop, so the following "&" is skipped.
  Run({Act("p", "", "p", "=v", "set", "P"), Act("p", "", "p", "recognize_numbers", "yes", "P")});
  EXPECT_EQ(GetVariable("v"), "set");
  EXPECT_TRUE(State().settings.recognize_numbers);
  Run({Act("p", "", "p", "no_such_command", "x", "P"), Act("&", "not run", "P")});
  EXPECT_EQ(State().diag.savedNumber, 2064);
  EXPECT_TRUE(State().flags.stop);
  EXPECT_EQ(Result(), "");
}

TEST_F(ActionsTest, UnknownActionTypeStopsTheRunWithoutRaising) {
  // proc_Queue catches the unknown type instead of letting it raise. It saves the number and the
  // description, sets stop, and logs the failing action to the console.
  Run({Act("zz", "x", "P"), Act("&", "not run", "P")});
  EXPECT_EQ(State().diag.savedNumber, 2064);
  EXPECT_EQ(State().diag.savedDescription, "Unknown action type: 'zz'");
  EXPECT_TRUE(State().flags.stop);
  EXPECT_EQ(Result(), "");
  EXPECT_NE(console.text.find("in catching procedure \"proc_Queue is: "), std::string::npos);
  EXPECT_NE(console.text.find("A c t i o n : "), std::string::npos);
  EXPECT_NE(console.text.find("  :   x/P.zz.."), std::string::npos) << console.text;
}

}  // namespace
}  // namespace tralvex::runtime_test
