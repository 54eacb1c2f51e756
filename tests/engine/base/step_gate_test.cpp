#include "engine/base/step_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/engine_state.h"
#include "engine/core/recording_host.h"
#include "tralvex/converter_engine.h"

namespace tralvex {
namespace {

using testing::ScriptedHost;

// The engine lets the host run its events at most once per this interval.
constexpr auto kHostYieldInterval = std::chrono::milliseconds(5);

// The flags are driven through the public operations, from inside the
// host's event processing, as the workbench does while a run waits.
class StepGateTest : public ::testing::Test {
 protected:
  // A new engine has just compiled its built-in text, which ends that text.
  void SetUp() override { State().flags.endOfText = false; }
  void Bind(ScriptedHost& host) {
    host.onLimit = [] { State().flags.endOfText = true; };
    engine.SetHost(&host);
  }
  void TearDown() override { engine.SetHost(nullptr); }

  ConverterEngine engine;
};

TEST_F(StepGateTest, FreeRunningStepsPassUntilTheTextEnds) {
  EXPECT_FALSE(StepGate());
  State().flags.endOfText = true;
  EXPECT_TRUE(StepGate());
}

TEST_F(StepGateTest, SuspendedEngineWaitsForEachStep) {
  ScriptedHost host([this](int call) {
    if (call == 3 || call == 6) engine.AllowToDoStep();
  });
  Bind(host);
  engine.Suspend_State(true);
  EXPECT_FALSE(StepGate());
  EXPECT_EQ(host.eventCalls, 3);
  EXPECT_FALSE(State().flags.stepPermitted);
  EXPECT_FALSE(StepGate());
  EXPECT_EQ(host.eventCalls, 6);
  EXPECT_FALSE(host.exceededLimit);
}

TEST_F(StepGateTest, StepGrantedWhileRunningFreelyIsUsedByTheFirstSuspendedStep) {
  ScriptedHost host;
  Bind(host);
  engine.AllowToDoStep();
  engine.Suspend_State(true);
  EXPECT_FALSE(StepGate());
  EXPECT_EQ(host.eventCalls, 1);
  EXPECT_FALSE(State().flags.stepPermitted);
}

TEST_F(StepGateTest, StopEndsTheWaitAtOnce) {
  ScriptedHost host([this](int call) {
    if (call == 2) engine.command_stop();
  });
  Bind(host);
  engine.Suspend_State(true);
  EXPECT_TRUE(StepGate());
  EXPECT_EQ(host.eventCalls, 2);
  EXPECT_TRUE(State().flags.stop);
  EXPECT_FALSE(host.exceededLimit);
}

TEST_F(StepGateTest, LiftingTheSuspensionResumesFreeRunning) {
  ScriptedHost host([this](int call) {
    if (call == 4) engine.ToggleSuspendUnsuspend();
  });
  Bind(host);
  engine.Suspend_State(true);
  EXPECT_FALSE(StepGate());
  EXPECT_EQ(host.eventCalls, 4);
  EXPECT_FALSE(engine.IsSuspended());
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(StepGate());
  EXPECT_LT(host.eventCalls, 14);
}

TEST_F(StepGateTest, WithoutAHostNothingCanResumeSoTheEngineRunsOn) {
  engine.Suspend_State(true);
  EXPECT_FALSE(StepGate());
  EXPECT_TRUE(engine.IsSuspended());
}

TEST_F(StepGateTest, YieldIsThrottled) {
  ScriptedHost host;
  Bind(host);
  // At most one host call per clock check (every 64 calls), and only after
  // the interval has passed: over the time the calls took, no more calls
  // than intervals have passed, plus the first.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 6400; ++i) Yield();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LE(host.eventCalls, 100);
  EXPECT_LE(host.eventCalls, 1 + elapsed / kHostYieldInterval) << "in " << elapsed.count() << " ns";
  const int before = host.eventCalls;
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (int i = 0; i < 64; ++i) Yield();
  EXPECT_EQ(host.eventCalls, before + 1);
}

}  // namespace
}  // namespace tralvex
