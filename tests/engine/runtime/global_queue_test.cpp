#include "engine/runtime/global_queue.h"

#include <gtest/gtest.h>

#include "runtime_fixture.h"
#include "tralvex/engine_error.h"

namespace tralvex::runtime_test {
namespace {

class GlobalQueueTest : public RuntimeFixture {
 protected:
  // The event texts from the bottom entry to the top one.
  static std::string Texts() {
    std::string texts;
    for (const ActionRecord& r : State().queue.entries) texts += r.operand1;
    return texts;
  }
};

TEST_F(GlobalQueueTest, PushGoesOnTopAndSlideGoesUnderEverything) {
  QueueEvent("b", "w");
  QueueEvent("c", "w");
  QueueEventAtBottom("a", "bot");
  QueueEvent("d", "w");
  EXPECT_EQ(Texts(), "abcd");
  EXPECT_EQ(QueueCount(), 4);
  const ActionRecord& bottom = State().queue.entries.front();
  EXPECT_EQ(bottom.kind + bottom.actionType + bottom.operand1Mode + bottom.operand2Mode, "+botpp");
  EXPECT_TRUE(bottom.target.empty() && bottom.operand2.empty());
}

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

TEST_F(GlobalQueueTest, ClearingEmptiesQueueSkipModeAndWithResetTheOutputState) {
  QueueEvent("x", "w");
  State().queue.skipMode = "1";
  State().interp.pendingBreak = "\r\n";
  State().interp.openStreams = {41};
  ClearQueue();
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(State().queue.skipMode, "");
  EXPECT_EQ(State().interp.openStreams.size(), 1u);
  ResetQueueAndOutput();
  EXPECT_EQ(State().interp.pendingBreak, "");
  EXPECT_TRUE(State().interp.openStreams.empty());
}

}  // namespace
}  // namespace tralvex::runtime_test
