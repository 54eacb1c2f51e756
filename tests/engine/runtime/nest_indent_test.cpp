#include "engine/runtime/nest_indent.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/runtime/interpreter.h"
#include "runtime_fixture.h"

namespace tralvex::runtime_test {
namespace {

constexpr std::int32_t kIndenting = 5;  // "-s"

class NestIndentTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    State().settings.indent = "..";
  }

  // The break as a walk over the whole nest computes it.
  static std::string WalkedBreak() {
    const EngineState& s = State();
    std::string pending = "\r\n";
    for (std::int32_t level = 1; level <= s.nest.depth; ++level)
      if (s.settings.make_indent_at_each_state || s.nest.levels[static_cast<std::size_t>(level)] == kIndenting)
        pending += s.settings.indent;
    return pending;
  }

  void RunShifts(std::vector<ActionRecord> shifts) {
    QueueInRunOrder(shifts);
    proc_Queue(State());
  }
};

TEST_F(NestIndentTest, BreakNearTheNestLimitCountsTheIndentingLevels) {
  const std::int32_t x = AddState("x");
  SetNest({kRoot, kIndenting});
  RunShifts({Shift("A", kIndenting, 500000), Shift("A", x, 999999)});
  ASSERT_EQ(State().nest.depth, 999999);
  EXPECT_EQ(ComputePendingBreak(State()), "\r\n....");

  // Back down, a level below changes, then up again over the kept levels.
  RunShifts({Shift("A", kIndenting, 3), Shift("A", kAny, 999999)});
  EXPECT_EQ(ComputePendingBreak(State()), "\r\n......");
  RunShifts({Shift("A", kRoot, 500000), Shift("A", kAny, 999999)});
  EXPECT_EQ(ComputePendingBreak(State()), "\r\n....");
  EXPECT_EQ(ComputePendingBreak(State()), WalkedBreak());

  State().settings.make_indent_at_each_state = true;
  EXPECT_EQ(ComputePendingBreak(State()).size(), 2u + 2u * 999999u);
}

// Any mix of shifts, relative and absolute, up and down, changing or keeping
// states, gives the break that a walk over the nest gives.
TEST_F(NestIndentTest, EveryBreakEqualsTheWalkedBreak) {
  const std::int32_t x = AddState("x");
  const std::int32_t states[] = {kAny, kRoot, kIndenting, x};
  std::mt19937 random(14);
  std::uniform_int_distribution<int> state(0, 3);
  std::uniform_int_distribution<int> relative(-40, 40);
  std::uniform_int_distribution<int> absolute(1, 3000);
  std::uniform_int_distribution<int> kind(0, 3);
  for (int step = 0; step < 2000; ++step) {
    const bool isAbsolute = kind(random) == 0;
    RunShifts({Shift(isAbsolute ? "A" : "=", states[state(random)], isAbsolute ? absolute(random) : relative(random))});
    ASSERT_EQ(ComputePendingBreak(State()), WalkedBreak()) << "step " << step << " at depth " << State().nest.depth;
  }
}

}  // namespace
}  // namespace tralvex::runtime_test
