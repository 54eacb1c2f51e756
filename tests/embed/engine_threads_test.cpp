// Engines and threads: an engine is a handle on the store of the thread that
// created it, whichever thread calls it; a call that enters a store while a
// call on it runs on another thread is refused; engines of different threads
// share nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"

namespace tralvex {
namespace {

// Every word in brackets; `open` and `close` make the schemas of different
// engines tell their results apart.
std::string BracketSchema(const std::string& open, const std::string& close) {
  return "Brackets.\r\n\\\\\r\n-r  .w  :\"" + open + "\"  .&  :\"" + close + "\"\r\n-  .eot  .end\r\n";
}

// Long texts compared without printing them whole.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const std::size_t at = static_cast<std::size_t>(differ.first - actual.begin());
  return ::testing::AssertionFailure() << "texts of " << actual.size() << " and " << expected.size()
                                       << " bytes differ at " << at << ": \"" << actual.substr(at, 40) << "\" against \""
                                       << expected.substr(at, 40) << "\"";
}

std::string Words(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "word" + std::to_string(k % 97) + " ";
  return text;
}


// Keeps the console, so that a failure shows what the engine said.
class Console : public OutputSink {
 public:
  void writes(const std::string& text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

void RunOnThread(const std::function<void()>& work) { std::thread(work).join(); }

// The result of compiling `schema` and converting `text` with an engine of a
// thread of its own (an engine created on the test's thread would reset the
// store of the test's engines).
std::string ConvertedOnAThreadOfItsOwn(const std::string& schema, const std::string& text) {
  std::string result;
  RunOnThread([&] {
    ConverterEngine engine;
    Console console;
    engine.give_write_method(&console, ConsoleMode::Desktop);
    engine.Go("", schema, YesNo::No, YesNo::No);
    engine.Go("words.txt", text, YesNo::No, YesNo::No);
    result = engine.GetResultText();
  });
  return result;
}

TEST(EngineThreads, AnEngineConvertsWithItsCreatingThreadsStoreOnAnyThread) {
  const std::string schema = BracketSchema("[", "]");
  const std::string text = "Hello brave new world";
  const std::string expected = ConvertedOnAThreadOfItsOwn(schema, text);
  ASSERT_NE(expected.find("[brave]"), std::string::npos) << expected;

  struct Case {
    const char* name;
    bool createOnOtherThread;   // else on the test's thread
    bool compileOnOtherThread;
    bool convertOnOtherThread;
  };
  const Case cases[] = {
      {"compiled here, converted on another thread", false, false, true},
      {"compiled on another thread, converted here", false, true, false},
      {"created on a thread that has ended, used here", true, false, false},
      {"created and compiled on a thread that has ended, converted on a third", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ConverterEngine> engine;
    Console console;
    auto create = [&] {
      engine = std::make_unique<ConverterEngine>();
      engine->give_write_method(&console, ConsoleMode::Desktop);
    };
    auto compile = [&] { engine->Go("", schema, YesNo::No, YesNo::No); };
    auto convert = [&] { engine->Go("words.txt", text, YesNo::No, YesNo::No); };
    c.createOnOtherThread ? RunOnThread(create) : create();
    c.compileOnOtherThread ? RunOnThread(compile) : compile();
    c.convertOnOtherThread ? RunOnThread(convert) : convert();
    EXPECT_EQ(engine->GetResultText(), expected);
    EXPECT_EQ(engine->FailureReportCount(), 0) << console.text();
    std::string result;
    RunOnThread([&] { result = engine->GetVariableByName("token"); });
    EXPECT_EQ(result, engine->GetVariableByName("token"));
  }
}

// The first failure of an engine is read from its own store, whichever
// thread asks; the free form reads the asking thread's own store.
TEST(EngineThreads, AnEnginesFirstFailureIsItsCreatingThreadsOnAnyThread) {
  std::unique_ptr<ConverterEngine> engine;
  Console console;
  RunOnThread([&] {
    engine = std::make_unique<ConverterEngine>();
    engine->give_write_method(&console, ConsoleMode::Desktop);
    engine->Go("", "Failing.\r\n\\\\\r\n-  \"boom\".w  \"1\".=n  ../n.0\r\n   .w  .&\r\n   .eot  .end\r\n",
               YesNo::No, YesNo::No);
    engine->Go("words.txt", "a b boom c", YesNo::No, YesNo::No);
  });
  ASSERT_EQ(engine->FailureReportCount(), 1) << console.text();

  struct Asked {
    std::optional<FailureSummary> ofEngine;
    std::optional<FailureSummary> ofThread;
  };
  Asked here{FirstFailure(*engine), FirstFailure()};
  Asked there;
  RunOnThread([&] { there = {FirstFailure(*engine), FirstFailure()}; });
  for (const Asked& asked : {here, there}) {
    ASSERT_TRUE(asked.ofEngine);
    EXPECT_EQ(asked.ofEngine->description, "11 Division by zero");
    EXPECT_EQ(asked.ofEngine->event, "boom.w");
    EXPECT_EQ(asked.ofEngine->position, 9);  // where the read after the token goes on
    EXPECT_FALSE(asked.ofThread);
  }
}

// Holds a run at its first host yield until the test lets it go on.
class HoldingHost : public EngineHost {
 public:
  explicit HoldingHost(ConverterEngine& engine) : engine_(engine) {}
  void ProcessEvents() override {
    if (held_.exchange(true)) return;
    // The run's own thread may call its engine from an event handler.
    std::int32_t size = 0;
    std::string file;
    engine_.GetProgress(size, file);
    sizeSeenInRun = size;
    inside.count_down();
    release.wait();
  }

  std::latch inside{1};
  std::latch release{1};
  std::int32_t sizeSeenInRun = -1;

 private:
  ConverterEngine& engine_;
  std::atomic<bool> held_{false};
};

// An engine whose run of a long text on a thread of its own is held at its
// first host yield until Finish lets it go on.
struct HeldRun {
  HeldRun() : host(engine) {
    engine.give_write_method(&console, ConsoleMode::Desktop);
    engine.Go("", BracketSchema("[", "]"), YesNo::No, YesNo::No);
    engine.SetHost(&host);
    run = std::thread([this] { engine.Go("words.txt", text, YesNo::No, YesNo::No); });
    host.inside.wait();
  }
  ~HeldRun() { Finish(); }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  void Finish() {
    if (!run.joinable()) return;
    host.release.count_down();
    run.join();
  }

  ConverterEngine engine;
  Console console;
  HoldingHost host;
  const std::string text = Words(20000);
  std::thread run;
};

TEST(EngineThreads, ACallWhileAnotherThreadRunsOnTheStoreIsRefused) {
  HeldRun held;
  ConverterEngine& engine = held.engine;
  const std::string& text = held.text;
  EXPECT_EQ(held.host.sizeSeenInRun, static_cast<std::int32_t>(text.size()));

  struct Call {
    const char* name;
    std::function<void()> call;
  };
  const std::vector<Call> calls = {
      {"Go", [&] { engine.Go("other.txt", "other", YesNo::No, YesNo::No); }},
      {"GetResultText", [&] { engine.GetResultText(); }},
      {"SetDebugOn", [&] { engine.SetDebugOn(); }},
      {"command_stop", [&] { engine.command_stop(); }},
      {"give_write_method", [&] { engine.give_write_method(nullptr, ConsoleMode::Desktop); }},
      {"PushEvent", [&] { engine.PushEvent("x", "w"); }},
      {"FirstFailure", [&] { FirstFailure(engine); }},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "the call was not refused";
    } catch (const EngineError& error) {
      EXPECT_EQ(error.number(), kErrEngineBusy);
      EXPECT_EQ(error.description(), StandardDescription(kErrEngineBusy));
    }
  }
  held.Finish();

  // Nothing that was refused took effect: the run converted the whole text,
  // debug stayed off and the console stayed bound.
  EXPECT_FALSE(engine.IsDebugOn());
  EXPECT_EQ(engine.FailureReportCount(), 0) << held.console.text();
  const std::string expected = ConvertedOnAThreadOfItsOwn(BracketSchema("[", "]"), text);
  EXPECT_TRUE(SameText(engine.GetResultText(), expected));
  engine.SetHost(nullptr);
  // Once the run has ended, another thread may call again.
  const std::string expectedLater = ConvertedOnAThreadOfItsOwn(BracketSchema("[", "]"), "again");
  std::string later;
  RunOnThread([&] {
    engine.Go("words.txt", "again", YesNo::No, YesNo::No);
    later = engine.GetResultText();
  });
  EXPECT_EQ(later, expectedLater);
}

TEST(EngineThreads, AStopRequestFromAnotherThreadEndsARunningConversion) {
  HeldRun held;
  held.engine.RequestStop();  // never refused
  held.Finish();
  held.engine.SetHost(nullptr);
  EXPECT_LT(held.engine.GetResultText().size(),
            ConvertedOnAThreadOfItsOwn(BracketSchema("[", "]"), held.text).size());
}

TEST(EngineThreads, EnginesOfDifferentThreadsConvertInParallelWithoutTouchingEachOther) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 5;
  const std::string text = Words(3000);
  std::vector<std::string> schemas;
  std::vector<std::string> expected;
  for (int k = 0; k < kThreads; ++k) {
    schemas.push_back(BracketSchema(std::string(1, static_cast<char>('a' + k)), std::to_string(k)));
    expected.push_back(ConvertedOnAThreadOfItsOwn(schemas.back(), text));
  }
  std::vector<std::vector<std::string>> results(kThreads);
  std::vector<std::int32_t> failures(kThreads, -1);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back([&, k] {
      ConverterEngine engine;
      Console console;
      engine.give_write_method(&console, ConsoleMode::Desktop);
      start.arrive_and_wait();
      engine.Go("", schemas[static_cast<std::size_t>(k)], YesNo::No, YesNo::No);
      for (int round = 0; round < kRounds; ++round) {
        engine.Go("words.txt", text, YesNo::No, YesNo::No);
        results[static_cast<std::size_t>(k)].push_back(engine.GetResultText());
      }
      failures[static_cast<std::size_t>(k)] = engine.FailureReportCount();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t k = 0; k < kThreads; ++k) {
    SCOPED_TRACE("thread " + std::to_string(k));
    EXPECT_EQ(failures[k], 0);
    ASSERT_EQ(results[k].size(), static_cast<std::size_t>(kRounds));
    for (const std::string& result : results[k]) EXPECT_TRUE(SameText(result, expected[k]));
  }
}

}  // namespace
}  // namespace tralvex
