/*
 * Runs stream actions through the interpreter's queue. '+' opens a variable as a stream, '*' opens
 * it cleared, '-' closes one stream or, with an empty name, all of them, and '&' writes text.
 * While a stream is open, written text goes to the open streams' variables instead of the result.
 */
#include <gtest/gtest.h>

#include "engine/runtime/interpreter.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

class StreamsTest : public RuntimeFixture {
 protected:
  void Run(std::vector<ActionRecord> entries) {
    QueueInRunOrder(std::move(entries));
    proc_Queue(State());
  }
  ActionRecord Open(const char* name, bool clear = false) { return Act(clear ? "*" : "+", "", "p", name); }
  ActionRecord Close(const char* name) { return Act("-", "", "p", name); }
  ActionRecord Write(const char* text) { return Act("&", text, "P"); }
  std::string Result() const { return State().output.resultText; }
};

TEST_F(StreamsTest, OutputGoesToOpenStreamsInsteadOfTheResult) {
  SetVariable("a", "old-");
  // Trace: a keeps "old-" and gains "x". b is cleared on opening and gains "x" and "y". After
  // Close("") closes everything, "z" reaches the result.
  Run({Open("a"), Open("b", true), Write("x"), Close("a"), Write("y"), Close(""), Write("z")});
  EXPECT_EQ(GetVariable("a"), "old-x");
  EXPECT_EQ(GetVariable("b"), "xy");
  EXPECT_EQ(Result(), "z");
}

TEST_F(StreamsTest, ReopeningDoesNotClearAndClosingAnUnopenedStreamChangesNothing) {
  // The second open of a leaves "x" in place although it asks for a clear. Closing the unopened c
  // leaves a single entry in openStreams.
  Run({Open("a"), Write("x"), Open("a", true), Write("y"), Close("c")});
  EXPECT_EQ(GetVariable("a"), "xy");
  EXPECT_EQ(State().interp.openStreams.size(), 1u);
  EXPECT_NE(IndexOf("c"), 0);  // the name was created by the close
}

TEST_F(StreamsTest, BothOutputWritesResultAndStreams) {
  SetNest({kRoot, 5});
  // "&&" writes to the result and the streams alike, so both get the same line break and indent
  // before "x".
  Run({Open("a"), Act("i"), Act("&&", "x", "P")});
  EXPECT_EQ(Result(), "\r\n   x");
  EXPECT_EQ(GetVariable("a"), "\r\n   x");
}

TEST_F(StreamsTest, PerLevelVariableCannotBeAStream) {
  // "@" cannot be opened: error 2048 is saved and end of text is set without the stop flag, so the
  // write reaches nothing.
  Run({Open("@"), Write("x")});
  EXPECT_EQ(State().diag.savedNumber, 2048);
  EXPECT_TRUE(State().flags.endOfText);
  EXPECT_FALSE(State().flags.stop);
  EXPECT_EQ(Result(), "");
}

TEST_F(StreamsTest, DebugLinesNameTheStreams) {
  State().flags.debug = true;
  Run({Open("a"), Close("a"), Close("")});
  EXPECT_NE(console.text.find("opening stream a"), std::string::npos);
  EXPECT_NE(console.text.find("stream a closed;"), std::string::npos);
  EXPECT_NE(console.text.find("all streams have been closed;"), std::string::npos);
}

}  // namespace
}  // namespace tralvex::runtime_test
