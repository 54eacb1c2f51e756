/*
 * Exercises the ConverterEngine facade: the state a new engine reports, the debug and suspend
 * toggles, stopping, where events land in the queue and what happens when it is full, the result
 * text under the "D" and "W" bindings, the console prints, and how long disk variables, hosts and
 * consoles live. Every engine reads one shared store through State(), so building a second engine
 * resets what the first left there. Tests therefore set and check that store directly as well as
 * through engine calls. Output is caught by a RecordingSink bound with give_write_method, and a
 * host is attached with SetHost.
 */
#include "tralvex/converter_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_folder.h"
#include "support/worked_example.h"

#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/core/recording_host.h"
#include "engine/runtime/global_queue.h"

namespace tralvex {
namespace {

using testing::RecordingSink;

// Construction resets the shared store, so each test starts from the creation state.
class ConverterEngineTest : public ::testing::Test {
 protected:
  ConverterEngine engine;
};

// GetProgress fills both out-parameters: 34 is the length of the built-in schema text placed at
// creation, and the file text is the creation label.
TEST_F(ConverterEngineTest, NewEngineReportsTheBuiltInTextAndSleeps) {
  std::int32_t size = 0;
  std::string file;
  engine.GetProgress(size, file);
  EXPECT_EQ(size, 34);
  EXPECT_EQ(file, "Sleeping ... ");
}

TEST_F(ConverterEngineTest, VersionText) { EXPECT_EQ(engine.MyVersion(), "Tralvex Version 1.0.1123. "); }

// Each toggle flips its flag and returns the value after the flip, so from off the first call
// gives true and the second false.
TEST_F(ConverterEngineTest, TogglesReturnTheNewValue) {
  EXPECT_TRUE(engine.ToggleDebug());
  EXPECT_TRUE(engine.IsDebugOn());
  EXPECT_FALSE(engine.ToggleDebug());
  EXPECT_FALSE(engine.IsDebugOn());
  EXPECT_TRUE(engine.ToggleSuspendUnsuspend());
  EXPECT_TRUE(engine.IsSuspended());
  EXPECT_FALSE(engine.ToggleSuspendUnsuspend());
}

// The flag setters return an empty string; command_stop sets endOfText as well as stop.
TEST_F(ConverterEngineTest, FlagOperationsStoreTheirValue) {
  EXPECT_EQ(engine.SetDebugOn(), "");
  EXPECT_TRUE(engine.IsDebugOn());
  EXPECT_EQ(engine.SetDebugOff(), "");
  EXPECT_FALSE(engine.IsDebugOn());
  EXPECT_EQ(engine.Suspend_State(true), "");
  EXPECT_TRUE(engine.IsSuspended());
  engine.Suspend_State(false);
  EXPECT_FALSE(engine.IsSuspended());
  engine.AllowToDoStep();
  EXPECT_TRUE(State().flags.stepPermitted);
  engine.command_stop();
  EXPECT_TRUE(State().flags.stop);
  EXPECT_TRUE(State().flags.endOfText);
}

// The sink is cleared after binding, so any text written by the later Go would show; with stop
// set, Go writes nothing at all.
TEST_F(ConverterEngineTest, StoppedEngineRefusesEveryLaterRun) {
  RecordingSink sink;
  engine.give_write_method(&sink, "D");
  sink.Clear();
  engine.command_stop();
  engine.Go("", "any text", "N", "N");
  EXPECT_EQ(sink.desktop, "");
}

TEST_F(ConverterEngineTest, SlideAndPushPlaceEventsAtTheBottomAndTop) {
  // Collects operand1 of each queued record in the order QueuedRecords gives, which the
  // expectations below read from bottom to top.
  const auto operands = [] {
    std::vector<std::string> texts;
    for (const ActionRecord& r : QueuedRecords()) texts.push_back(r.operand1);
    return texts;
  };
  engine.SlideEvent("only", "x");
  EXPECT_EQ(operands(), (std::vector<std::string>{"only"}));
  // Cleared directly on the shared store so the next part starts from an empty queue.
  ClearQueue(State().queue);
  engine.PushEvent("e1", "t");
  engine.PushEvent("e2", "t");
  engine.PushEvent("e3", "t");
  // SlideEvent inserts below the three pushed events, while PushEvent appends at the top.
  engine.SlideEvent("slid", "bottom");
  EXPECT_EQ(operands(), (std::vector<std::string>{"slid", "e1", "e2", "e3"}));
  engine.PushEvent("pushed", "top");
  EXPECT_EQ(operands(), (std::vector<std::string>{"slid", "e1", "e2", "e3", "pushed"}));
  // A pushed record has kind "+", its second argument as actionType, an empty target and operand2,
  // and "p" for both operand modes.
  const ActionRecord top = QueuedRecords().back();
  EXPECT_EQ(top.kind, "+");
  EXPECT_EQ(top.actionType, "top");
  EXPECT_EQ(top.target, "");
  EXPECT_EQ(top.operand2, "");
  EXPECT_EQ(top.operand1Mode, "p");
  EXPECT_EQ(top.operand2Mode, "p");
}

// One row per queue-adding call: the name given to the test instance, the call to make, and the
// error number expected when the queue is full.
struct FullQueueCase {
  const char* name;
  std::function<void(ConverterEngine&)> add;
  std::int32_t number;
};

class FullQueueTest : public ::testing::TestWithParam<FullQueueCase> {};

TEST_P(FullQueueTest, RaisesToTheCaller) {
  ConverterEngine engine;
  // Filling the shared queue to kMaxQueue entries makes the next add fail.
  State().queue.entries.assign(kMaxQueue, QueueEntry{});
  try {
    GetParam().add(engine);
    // Reached only if add returned without raising.
    FAIL() << "no failure raised";
  } catch (const EngineError& e) {
    // Both calls give the same description but different numbers: kErrEndText for Push,
    // kErrStopAll for Slide.
    EXPECT_EQ(e.number(), GetParam().number);
    EXPECT_EQ(e.description(), "no space in global-queue");
  }
}

// The last lambda names each instance after param.name, so the instances are named Push and Slide.
INSTANTIATE_TEST_SUITE_P(
    Limits, FullQueueTest,
    ::testing::Values(FullQueueCase{"Push", [](ConverterEngine& e) { e.PushEvent("x", "y"); }, kErrEndText},
                      FullQueueCase{"Slide", [](ConverterEngine& e) { e.SlideEvent("x", "y"); }, kErrStopAll}),
    [](const ::testing::TestParamInfo<FullQueueCase>& info) { return info.param.name; });

TEST_F(ConverterEngineTest, QueueTakesItsLastRecord) {
  // One entry below the limit the push still succeeds and fills the queue to exactly kMaxQueue, so
  // kMaxQueue entries are allowed.
  State().queue.entries.assign(kMaxQueue - 1, QueueEntry{});
  EXPECT_NO_THROW(engine.PushEvent("x", "y"));
  EXPECT_EQ(State().queue.entries.size(), static_cast<std::size_t>(kMaxQueue));
}

// Debug, suspend, stop, a queued event and nest depth 7 are set first; after a second engine is
// built, both engines read the reset values and the depth is back to 2.
TEST_F(ConverterEngineTest, CreatingAnotherEngineResetsTheSharedStore) {
  engine.SetDebugOn();
  engine.Suspend_State(true);
  engine.command_stop();
  engine.PushEvent("x", "y");
  State().nest.depth = 7;
  ConverterEngine second;
  for (ConverterEngine* e : {&engine, &second}) {
    EXPECT_FALSE(e->IsDebugOn());
    EXPECT_FALSE(e->IsSuspended());
  }
  EXPECT_FALSE(State().flags.stop);
  EXPECT_TRUE(State().queue.entries.empty());
  EXPECT_EQ(State().nest.depth, 2);
}

// Under "D" the text comes back as stored; under "W" the '<' becomes "&#60;", and only the last
// seven characters are compared.
TEST_F(ConverterEngineTest, ResultTextFollowsTheBinding) {
  RecordingSink sink;
  State().output.resultText = "a<b";
  engine.give_write_method(&sink, "D");
  EXPECT_EQ(engine.GetResultText(), "a<b");
  engine.give_write_method(&sink, "W");
  const std::string web = engine.GetResultText();
  EXPECT_EQ(web.substr(web.size() - 7), "a&#60;b");
}

// The overload taking a sink makes exactly one web call on it, carrying the same text the plain
// overload returns, under either binding.
TEST_F(ConverterEngineTest, ResultTextHandedToASinkEqualsTheReturnedOne) {
  RecordingSink console;
  State().output.resultText = "a<b";
  for (const char* binding : {"D", "W"}) {
    engine.give_write_method(&console, binding);
    RecordingSink result;
    engine.GetResultText(result);
    EXPECT_EQ(result.webCalls, std::vector<std::string>{engine.GetResultText()}) << binding;
  }
}

// Go takes the text by value or by move; either way it becomes cursor.text, and the caller's
// lvalue keeps its contents.
TEST_F(ConverterEngineTest, TextHandedOverBecomesTheCurrentTextAsACopiedOneDoes) {
  RecordingSink sink;
  engine.give_write_method(&sink, "D");
  std::string text = "abc";
  engine.Go("moved", std::move(text), "N", "N");
  EXPECT_EQ(State().cursor.text, "abc");
  const std::string copied = "xyz";
  engine.Go("copied", copied, "N", "N");
  EXPECT_EQ(State().cursor.text, "xyz");
  EXPECT_EQ(copied, "xyz");
}

TEST_F(ConverterEngineTest, VariablesAreReadByName) {
  // p_shield gets this value at creation; a name that was never set reads as an empty string, not
  // an error.
  EXPECT_EQ(engine.GetVariableByName("p_shield"), "RESULT_FILES");
  EXPECT_EQ(engine.GetVariableByName("never_assigned_here"), "");
}

TEST_F(ConverterEngineTest, PrintOperationsWriteToTheConsole) {
  RecordingSink sink;
  engine.give_write_method(&sink, "D");
  sink.Clear();
  // At nest depth 2 the dialog print begins with two lines each carrying the indent prefix, and
  // then the Current Values heading.
  engine.Print_Current_Dialog();
  const std::string prefix = "\t\t\t.     ";  // nest depth 2
  EXPECT_EQ(sink.desktop.rfind("\r\n" + prefix + "\r\n" + prefix + "Current Values for ... ", 0), 0u) << sink.desktop;
  EXPECT_NE(sink.desktop.find("TOKEN:"), std::string::npos);
  sink.Clear();
  engine.PrintCompiledSchema();
  EXPECT_EQ(sink.desktop.rfind("\r\n\r\nCOMPILED SCHEMA:\r\n", 0), 0u) << sink.desktop;
  // Statement 2 is one of the two statements compiled from the built-in text.
  EXPECT_NE(sink.desktop.find("EVENT-STATEMENT 2"), std::string::npos);
  sink.Clear();
  engine.PrintRunTimeHelp();
  EXPECT_FALSE(sink.desktop.empty());
}

TEST_F(ConverterEngineTest, DestructionReleasesTheDiskVariables) {
  {
    ConverterEngine inner;
    // The inner engine's construction allocates diskVariables and its destruction resets the
    // shared pointer to null, although the fixture's engine still exists.
    EXPECT_NE(State().diskVariables, nullptr);
  }
  EXPECT_EQ(State().diskVariables, nullptr);
}

// The objects a host gave an engine may end with it: the thread's next engine
// neither yields to the old host nor writes to the old console.
TEST_F(ConverterEngineTest, AnEngineGoneLeavesNoHostOrConsoleToTheNextOne) {
  RecordingSink oldSink;
  testing::ScriptedHost oldHost;
  {
    ConverterEngine first;
    first.give_write_method(&oldSink, "D");
    first.SetHost(&oldHost);
    first.Go("", "a few words", "N", "N");
  }
  // A snapshot of what the old host and sink held, so the checks after the second engine's calls
  // show it added nothing to them.
  const int calls = oldHost.eventCalls;
  const std::string console = oldSink.desktop;
  ConverterEngine next;
  next.Go("", "some more words", "N", "N");
  next.PrintRunTimeHelp();
  EXPECT_EQ(oldHost.eventCalls, calls);
  EXPECT_EQ(oldSink.desktop, console);
}

// A host may let its console object go once it is unbound or replaced: the
// disk variables still open are closed through it first, and nothing is
// written to it afterwards, not even when the engine is destroyed.
TEST_F(ConverterEngineTest, UnbindingOrReplacingTheConsoleClosesTheDiskVariablesThroughIt) {
  const testing_support::TempFolder folder;
  const std::string file = folder / "data.txt";
  std::ofstream(file) << "data";
  // The closing message pads the variable name to 32 characters inside the quotes: "v" plus 31
  // spaces.
  const std::string closing = "\r\nClosing file " + file + " for variable \"v" + std::string(31, ' ') + "\"\r\n";
  RecordingSink first;
  RecordingSink second;
  engine.give_write_method(&first, "D");
  State().diskVariables->OpenVariable("v", file, "R");
  // Binding the same sink again closes nothing, and the variable keeps slot 1.
  engine.give_write_method(&first, "D");
  EXPECT_EQ(first.desktop.find("Closing file"), std::string::npos);
  EXPECT_EQ(State().diskVariables->GetIndexNotCreate("v"), 1);

  first.Clear();
  // Switching consoles writes the closing message to the old sink; the name then looks up as 0.
  engine.give_write_method(&second, "D");
  EXPECT_EQ(first.desktop, closing);
  EXPECT_EQ(State().diskVariables->GetIndexNotCreate("v"), 0);

  State().diskVariables->OpenVariable("v", file, "R");
  second.Clear();
  // Unbinding with nullptr closes the open variable through the sink that was bound until then.
  engine.give_write_method(nullptr, "D");
  EXPECT_EQ(second.desktop, closing);
  second.Clear();
  State().diskVariables->OpenVariable("v", file, "R");
  // With no console bound, releasing the disk variables writes to neither sink, and first still
  // holds only what it got when it was replaced.
  State().diskVariables.reset();  // what the destructor does
  EXPECT_EQ(second.desktop, "");
  EXPECT_EQ(first.desktop, closing);
}

// RequestStop from another thread ends a run that would never end by itself
// as command_stop does; a new engine object runs again.
TEST_F(ConverterEngineTest, RequestStopFromAnotherThreadEndsAnEndlessRun) {
  RecordingSink sink;
  engine.give_write_method(&sink, "D");
  // An event that raises itself, from the "bot" of every *.txt text.
  engine.Go("", "Endless\r\n\\\\\r\n-  \"txt\".bot  +\"x\".again\r\n-  .again  +\"x\".again\r\n", "N", "N");
  // Compiling the schema text must leave stop clear, or the next Go would return without running.
  ASSERT_FALSE(State().flags.stop);
  sink.Clear();
  // Sleeps 50 ms and then calls RequestStop from a second thread while the main thread is inside
  // Go.
  std::thread stopper([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine.RequestStop();
  });
  // The *.txt name makes the bot event start the self-raising chain, so this call returns only
  // because of the stop request.
  engine.Go("in.txt", "a", "N", "N");
  stopper.join();
  EXPECT_TRUE(State().flags.stop);
  EXPECT_NE(sink.desktop.find("\r\nPROJECTS STOPPED\r\n"), std::string::npos) << sink.desktop;
  EXPECT_NE(sink.desktop.find("  Millisecond(s) elapsed = "), std::string::npos) << sink.desktop;
  sink.Clear();
  // Just as after command_stop, the stopped engine refuses further runs and writes nothing.
  engine.Go("in.txt", "a", "N", "N");
  EXPECT_EQ(sink.desktop, "");

  // A new engine resets the shared store, so it compiles and converts the worked example as usual.
  ConverterEngine fresh;
  fresh.give_write_method(&sink, "D");
  fresh.Go("", test_support::kParenthesisSchema, "N", "N");
  fresh.Go("", "a (b) c", "N", "N");
  EXPECT_EQ(fresh.GetResultText(), "a[*]c");
}

TEST_F(ConverterEngineTest, FailureReportsAreCountedPerEngineObject) {
  State().diag.failureReports = 3;
  // FailureReportCount reads diag.failureReports, which building a new engine resets to 0.
  EXPECT_EQ(engine.FailureReportCount(), 3);
  ConverterEngine second;
  EXPECT_EQ(second.FailureReportCount(), 0);
}

}  // namespace
}  // namespace tralvex
