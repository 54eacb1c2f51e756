/*
 * Tests the global queue, where QueueEvent pushes an event on top and QueueEventAtBottom slides
 * one under all entries. A queue already holding 4999 entries refuses either push with a numbered
 * error and keeps its count. Records made by the queue itself live in "owned" and are reused once
 * taken or dropped, while actions from compiled statements are queued by their schema row and own
 * nothing. ClearQueue and ResetQueueAndOutput differ in whether the interpreter's output state is
 * reset too.
 */
#include "engine/runtime/global_queue.h"

#include <gtest/gtest.h>

#include "engine/diagnostics/reports.h"
#include "engine/diagnostics/trace.h"
#include "engine/runtime/recognition.h"
#include "runtime_fixture.h"
#include "tralvex/engine_error.h"

namespace tralvex::runtime_test {
namespace {

// Shared fixture from runtime_fixture with a helper joining the queued events' texts.
class GlobalQueueTest : public RuntimeFixture {
 protected:
  // The event texts from the bottom entry to the top one.
  static std::string Texts() {
    std::string texts;
    for (const ActionRecord& r : QueuedRecords()) texts += r.operand1;
    return texts;
  }
};

// The bottom event is built with kind "+", the given action type and "p" modes for both operands,
// leaving target and second operand empty.
TEST_F(GlobalQueueTest, PushGoesOnTopAndSlideGoesUnderEverything) {
  QueueEvent("b", "w");
  QueueEvent("c", "w");
  QueueEventAtBottom("a", "bot");
  QueueEvent("d", "w");
  EXPECT_EQ(Texts(), "abcd");
  EXPECT_EQ(QueueCount(), 4);
  const ActionRecord bottom = QueuedRecords().front();
  EXPECT_EQ(bottom.kind + bottom.actionType + bottom.operand1Mode + bottom.operand2Mode, "+botpp");
  EXPECT_TRUE(bottom.target.empty() && bottom.operand2.empty());
}

// Full at 4999 entries: a top push raises 2048 and a bottom push 2064, both with the same
// description, and neither changes the count.
TEST_F(GlobalQueueTest, FullQueueRefusesWithTheNumberOfEachEnd) {
  const struct {
    void (*push)(const std::string&, const std::string&);
    std::int32_t number;
  } cases[] = {{QueueEvent, 2048}, {QueueEventAtBottom, 2064}};
  State().queue.entries.resize(4999);
  for (const auto& c : cases) {
    try {
      c.push("x", "w");
      ADD_FAILURE() << "no failure for " << c.number;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.description(), "no space in global-queue");
    }
  }
  EXPECT_EQ(QueueCount(), 4999);
}

// ClearQueue empties entries and skip mode but leaves openStreams; only ResetQueueAndOutput clears
// the pending break and the open streams.
TEST_F(GlobalQueueTest, ClearingEmptiesQueueSkipModeAndWithResetTheOutputState) {
  QueueEvent("x", "w");
  State().queue.skipMode = "1";
  State().interp.pendingBreak = "\r\n";
  State().interp.openStreams = {41};
  ClearQueue(State().queue);
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(State().queue.skipMode, "");
  EXPECT_EQ(State().interp.openStreams.size(), 1u);
  ResetQueueAndOutput();
  EXPECT_EQ(State().interp.pendingBreak, "");
  EXPECT_TRUE(State().interp.openStreams.empty());
}

// After a, b, c are made, c is dropped and b taken, then d and e are queued; owned stays at 3, so
// the freed records were reused rather than new ones added.
TEST_F(GlobalQueueTest, TakenAndDroppedEntriesFreeTheirRecordsForReuse) {
  QueueEvent("a", "w");
  QueueEvent("b", "w");
  QueueEvent("c", "w");
  DropTopEntry(State().queue);
  ActionRecord taken;
  EXPECT_EQ(TakeTopEntry(State().queue, State().schema, taken)->operand1, "b");
  QueueEvent("d", "w");
  QueueEventAtBottom("e", "w");
  EXPECT_EQ(Texts(), "ead");
  EXPECT_EQ(State().queue.owned.size(), 3u);
}

// The statement's second action lies at the bottom and its first on top, so the first runs first;
// the dump lists entries from the bottom up.
TEST_F(GlobalQueueTest, CompiledActionsAreQueuedByTheirRowAndReadAsThatRow) {
  AddStatement({kRoot}, "", "w", {Act("&", "x"), Act("U", "y", "P", "v")});
  State().cursor.tokenText = "t";
  State().cursor.tokenType = "w";
  proc_Instruction(State());
  ASSERT_EQ(QueueCount(), 2);
  EXPECT_TRUE(State().queue.owned.empty());
  const auto& actions = State().schema.actions;
  const std::vector<ActionRecord> records = QueuedRecords();
  EXPECT_EQ(QueueDump(), FormatActionRecord(actions[actions.size() - 1]) + "\r\n" +
                             FormatActionRecord(actions[actions.size() - 2]) + "\r\n");
  EXPECT_EQ(records[1].operand1 + records[0].operand1 + records[0].target, "xyv");
}

}  // namespace
}  // namespace tralvex::runtime_test
