/*
 * Tests proc_Queue, which takes entries off the global queue until it is empty, running output
 * actions, nest state shifts and raised or late events. A shift beyond the nest limit, an
 * unindexed state or an unknown action kind saves error 2064 with a description into diag, sets
 * the stop flag and leaves later entries unrun. Raised events are recognised against the schema's
 * statements at once, and one nobody answers becomes an exception event. ComputePendingBreak
 * builds the line break with one indent per indenting level, or per level when
 * make_indent_at_each_state is set.
 */
#include "engine/runtime/interpreter.h"

#include <gtest/gtest.h>

#include "engine/diagnostics/trace.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

class InterpreterTest : public RuntimeFixture {
 protected:
  std::string Result() const { return State().output.resultText; }
};

TEST_F(InterpreterTest, EmptyQueueReturnsAtOnce) {
  proc_Queue(State());
  EXPECT_EQ(Result(), "");
  EXPECT_FALSE(State().flags.endOfText);
}

// Skip mode "1" drops the second entry run and "2" the first, so a single entry survives "1" but
// not "2"; every case must leave the queue empty.
TEST_F(InterpreterTest, SkipModes) {
  struct Case {
    const char* mode;
    std::vector<const char*> entries;  // in run order
    const char* result;
  };
  const Case cases[] = {
      {"1", {"A", "B", "C"}, "AC"}, {"2", {"A", "B", "C"}, "BC"}, {"", {"A", "B", "C"}, "ABC"},
      {"1", {"A"}, "A"},            {"2", {"A"}, ""},
  };
  for (const Case& c : cases) {
    // Reset per case so queue, nest and result start fresh.
    SetUp();
    std::vector<ActionRecord> entries;
    for (const char* e : c.entries) entries.push_back(Act("&", e, "P"));
    QueueInRunOrder(entries);
    State().queue.skipMode = c.mode;
    proc_Queue(State());
    EXPECT_EQ(Result(), c.result) << "mode " << c.mode << " with " << c.entries.size();
    EXPECT_TRUE(State().queue.entries.empty());
  }
}

TEST_F(InterpreterTest, StateShifts) {
  const std::int32_t x = AddState("x");
  struct Case {
    std::vector<std::int32_t> nest;
    ActionRecord shift;
    std::vector<std::int32_t> after;
  };
  // "=" moves relative to the depth and "A" to an absolute depth, both clamped at depth 1; a
  // nonzero state is written on top, as in {kRoot} to depth 3 giving {kRoot, 0, x} with the
  // skipped level left 0.
  const Case cases[] = {
      {{kRoot}, Shift("=", x, 1), {kRoot, x}},
      {{kRoot, x}, Shift("=", kAny, -1), {kRoot}},
      {{kRoot, x}, Shift("=", kAny, -5), {kRoot}},
      {{kRoot, x}, Shift("=", kRoot, 0), {kRoot, kRoot}},
      {{kRoot, x, x}, Shift("A", kAny, 0), {kRoot}},
      {{kRoot}, Shift("A", x, 3), {kRoot, 0, x}},
  };
  for (const Case& c : cases) {
    SetUp();
    // The case table uses x from before the reset, so re-adding must hand back that same index.
    AddState("x");
    SetNest(c.nest);
    QueueInRunOrder({c.shift});
    proc_Queue(State());
    const Nest& nest = State().nest;
    // Level 0 of levels is unused, so the live nest is levels 1 through depth.
    std::vector<std::int32_t> levels(nest.levels.begin() + 1, nest.levels.begin() + 1 + nest.depth);
    EXPECT_EQ(levels, c.after);
  }
}

// Rising from depth 2 by 1500 reaches 1502 and falling 1499 leaves 3; the array keeps its grown
// size and maxNestDepth records the peak.
TEST_F(InterpreterTest, NestGrowsBeyondItsFirstThousandLevelsKeepingThem) {
  const std::int32_t x = AddState("x");
  SetNest({kRoot, x});
  QueueInRunOrder({Shift("=", kAny, 1500), Shift("=", kAny, -1499)});
  proc_Queue(State());
  EXPECT_EQ(State().nest.depth, 3);
  EXPECT_GE(State().nest.levels.size(), 1502u);
  EXPECT_EQ(State().stats.maxNestDepth, 1502);
  EXPECT_EQ(NestLine(), "-r x  ");
}

TEST_F(InterpreterTest, StateShiftFailuresStopTheRun) {
  struct Case {
    ActionRecord shift;
    const char* description;
  };
  // A depth over 1000000, reached relatively or absolutely, and state 0 are each refused.
  const Case cases[] = {
      {Shift("=", kAny, 1000000), "Nest is greater than 1000000."},
      {Shift("A", kAny, 1000001), "Nest is greater than 1000000."},
      {Shift("=", 0, 1), "Bug in Vantor: Unindexed State."},
  };
  for (const Case& c : cases) {
    SetUp();
    QueueInRunOrder({c.shift, Act("&", "not run", "P")});
    proc_Queue(State());
    EXPECT_EQ(State().diag.savedNumber, 2064);
    EXPECT_EQ(State().diag.savedDescription, c.description);
    EXPECT_TRUE(State().flags.stop);
    EXPECT_EQ(Result(), "");
  }
}

TEST_F(InterpreterTest, UnknownKindStopsTheRun) {
  ActionRecord odd = Act("&", "x");
  odd.kind = "Q";
  QueueInRunOrder({odd});
  proc_Queue(State());
  EXPECT_EQ(State().diag.savedDescription, "Unknown convert-time action `Q`.");
  EXPECT_TRUE(State().flags.stop);
}

// The event is matched against the statement, whose "p" action with empty operand outputs the
// token "hello" before the queued "!" runs.
TEST_F(InterpreterTest, RaisedEventIsRecognisedAtOnce) {
  AddStatement({kRoot}, "hello", "greet", {Act("&", "", "p")});
  QueueInRunOrder({Event("greet", "hello", "P"), Act("&", "!", "P")});
  proc_Queue(State());
  EXPECT_EQ(Result(), "hello!");
  EXPECT_EQ(State().cursor.tokenType, "greet");
}

TEST_F(InterpreterTest, LateEvents) {
  SetText("one two three");
  State().cursor.tokenText = "cur";
  State().cursor.tokenType = "w";
  // "-" skips one token without changing the current token, leaving the position after "one"; "+"
  // then makes the next token current and "a" also recognises it.
  QueueInRunOrder({LateEvent("-")});
  proc_Queue(State());
  EXPECT_EQ(State().cursor.tokenText, "cur");
  EXPECT_EQ(State().cursor.position, 4);

  QueueInRunOrder({LateEvent("+")});
  proc_Queue(State());
  EXPECT_EQ(State().cursor.tokenText, "two");

  AddStatement({kRoot}, "", "w", {Act("&", "", "p")});
  QueueInRunOrder({LateEvent("a")});  // reads the next token and recognises it
  proc_Queue(State());
  EXPECT_EQ(Result(), "three");
}

// At the end of text the skip reads nothing and the current token and type stay as they were.
TEST_F(InterpreterTest, SkippingATokenAtTheEndOfTextKeepsTheCurrentToken) {
  SetText("");
  State().cursor.tokenText = "last";
  State().cursor.tokenType = "w";
  QueueInRunOrder({LateEvent("-")});
  proc_Queue(State());
  EXPECT_EQ(State().cursor.tokenText + "|" + State().cursor.tokenType, "last|w");
}

TEST_F(InterpreterTest, PendingBreakIndentsPerIndentingLevel) {
  const std::int32_t indenting = 5;
  // Two levels hold the indenting state, giving two "..", while indenting at each state counts all
  // four levels for eight dots.
  SetNest({kRoot, indenting, kRoot, indenting});
  State().settings.indent = "..";
  EXPECT_EQ(ComputePendingBreak(State()), "\r\n....");
  State().settings.make_indent_at_each_state = true;
  EXPECT_EQ(ComputePendingBreak(State()), "\r\n........");
}

TEST_F(InterpreterTest, DebugLinesShowTheNestAndTheEntry) {
  State().flags.debug = true;
  QueueInRunOrder({Act("&", "x", "P")});
  proc_Queue(State());
  const std::string prefix = "\r\n\t\t\t.   ";  // three tabs, ".", a blank, two blanks per level
  EXPECT_NE(console.text.find(prefix + "NEST= -r " + prefix + "  PROCESSING:   :   x/P.&.."),
            std::string::npos)
      << console.text;
}

// "nobody" has no statement, so the run turns it into an "exc" event that the schema answers; the
// entry after it is dropped and end of text is not set.
TEST_F(InterpreterTest, UnansweredRaisedEventBecomesAnExceptionEventTheSchemaCanAnswer) {
  AddStatement({kRoot}, "", "exc", {Act("&", "caught", "P")});
  QueueInRunOrder({Act("&", "first", "P"), Event("nobody"), Act("&", "dropped", "P")});
  proc_Queue(State());
  EXPECT_EQ(Result(), "firstcaught");
  EXPECT_FALSE(State().flags.endOfText);
  EXPECT_TRUE(State().queue.entries.empty());
}

}  // namespace
}  // namespace tralvex::runtime_test
