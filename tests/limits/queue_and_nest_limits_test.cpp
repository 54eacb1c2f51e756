// The global queue at 4,999 entries and one past, through the public queue
// operations and through recognition; the nest beyond its first 1,000
// levels and at the limit of 1,000,000.

#include <string>

#include "engine/base/engine_state.h"
#include "limits/limits_fixture.h"

namespace tralvex::limits {
namespace {

using QueueAndNestLimits = EngineRun;

// Returns `count` copies of an output action writing "a", each led by two blanks; Actions(3) is 18
// characters long and, as a statement's actions, writes "aaa".
std::string Actions(int count) {
  std::string actions;
  for (int k = 0; k < count; ++k) actions += "  :\"a\"";
  return actions;
}

// Fills the queue with kMaxQueue pushed events, then tries one more through each queue operation
// on that full queue; each must throw EngineError with its own number and the shared description.
TEST_F(QueueAndNestLimits, PushedEventsFillTheQueueAndTheNextOneReachesTheCaller) {
  for (int k = 0; k < kMaxQueue; ++k) engine.PushEvent("e", "x");
  struct Case {
    // A pointer to a member function taking two strings lets one loop call PushEvent and
    // SlideEvent alike.
    void (ConverterEngine::*operation)(const std::string&, const std::string&);
    int number;
  };
  // PushEvent is expected to fail with 2048 and SlideEvent with 2064.
  for (const Case& c : {Case{&ConverterEngine::PushEvent, 2048}, Case{&ConverterEngine::SlideEvent, 2064}}) {
    try {
      (engine.*c.operation)("e", "x");
      // Reached only when the call returned normally, which a full queue must not allow.
      ADD_FAILURE() << "a full queue took one more event";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.description(), "no space in global-queue");
    }
  }
}

// A single statement whose kMaxQueue actions all fit: the result is kMaxQueue letters "a", the
// console reports a high-water mark of 4999, and no failure is counted.
TEST_F(QueueAndNestLimits, AStatementOfFourThousandNineHundredNinetyNineActionsRuns) {
  Compile("-r  .w" + Actions(kMaxQueue) + kCrLf + "-  .eot  .end" + kCrLf);
  EXPECT_EQ(Convert("x"), std::string(kMaxQueue, 'a'));
  // On failure, only the console's last 400 characters are shown, where the closing summary lines
  // are written.
  EXPECT_TRUE(ConsoleHas("  Maximum queue reached = 4999" + kCrLf)) << console.text.substr(console.text.size() - 400);
  EXPECT_EQ(engine.FailureReportCount(), 0);
}

// One action more than the queue holds: the run stops with report 2064, and the location line
// names the procedure that caught it.
TEST_F(QueueAndNestLimits, TheFiveThousandthQueuedActionStopsTheRun) {
  Compile("-r  .w" + Actions(kMaxQueue + 1) + kCrLf + "-  .eot  .end" + kCrLf);
  // Empty because none of the queued output reached the result.
  EXPECT_EQ(Convert("x"), "");
  EXPECT_TRUE(ConsoleHas(ReportLine(2064, "No space in global queue."))) << console.text.substr(0, 2000);
  EXPECT_TRUE(ConsoleHas("L o c a t i o n   in catching procedure: \"proc_Instruction is: "));
  EXPECT_TRUE(Stopped());
}

// Every word pushes a level and keeps its own "@" there; the nest array
// grows past the 1,000 levels it starts with.
TEST_F(QueueAndNestLimits, TheNestGrowsBeyondItsFirstThousandLevels) {
  // `>lvl` pushes a level per word and `..=@` stores the word there; at end of text `<` pops the
  // last word's level, so "|$@ " writes the "@" of the level below it.
  Compile("-  .w  >lvl  ..=@  :\"$@ \"  :\",\"" + kCrLf + "   .eot  <  :\"|$@ \"  .end" + kCrLf);
  std::string text;
  std::string expected;
  // Builds "w1 w2 ... w1500 " and the expected "w1,w2,...,w1500,", one "$@ " output and one ","
  // per word.
  for (int k = 1; k <= 1500; ++k) {
    text += "w" + std::to_string(k) + " ";
    expected += "w" + std::to_string(k) + ",";
  }
  EXPECT_EQ(Convert(text), expected + "|w1499");
  // 1501 levels: the starting one plus one for each of the 1500 words.
  EXPECT_TRUE(ConsoleHas("  Maximum nest reached = 1501" + kCrLf));
  EXPECT_EQ(engine.FailureReportCount(), 0);
}

// "go" shifts 999999 levels at once, which with the starting level makes kMaxNestDepth; the push
// for "more" would pass that, so the run stops with report 2064 before "deeper" is written.
TEST_F(QueueAndNestLimits, ARelativeShiftMayReachButNotPassAMillionLevels) {
  Compile("-r  go.w  >999999  :\"in \"" + kCrLf + "-  .w  >  :\"deeper\"" + kCrLf + "   .eot  .end" + kCrLf);
  EXPECT_EQ(Convert("go more"), "in ");
  EXPECT_EQ(State().nest.depth, kMaxNestDepth);
  EXPECT_TRUE(ConsoleHas(ReportLine(2064, "Nest is greater than 1000000."))) << console.text;
  EXPECT_TRUE(ConsoleHas("  Maximum nest reached = 1000000" + kCrLf));
  EXPECT_TRUE(Stopped());
}

}  // namespace
}  // namespace tralvex::limits
