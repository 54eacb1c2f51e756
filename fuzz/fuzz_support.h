#pragma once

// What every engine fuzz target shares: a console that keeps only a count,
// and a host that lets a suspended run go on and stops a run that outlives
// its time budget (a schema may legitimately loop until stopped, as a
// restarting project does). A run that never reaches the host is a real hang
// and is left to the fuzzer's timeout.
//
// The engine store outlives every engine object and keeps its console and
// host bindings, so both live for the whole process.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tralvex/converter_engine.h"

namespace tralvex::fuzzing {

class CountingConsole : public OutputSink {
 public:
  void writes(const std::string& text) override { bytes += text.size(); }
  void Write(const std::string& text) override { bytes += text.size(); }
  std::size_t bytes = 0;
};

class BudgetHost : public EngineHost {
 public:
  void Start(ConverterEngine* engine, std::chrono::milliseconds budget) {
    engine_ = engine;
    deadline_ = std::chrono::steady_clock::now() + budget;
  }
  void Finish() { engine_ = nullptr; }

  void ProcessEvents() override {
    if (engine_ == nullptr) return;
    engine_->AllowToDoStep();
    if (std::chrono::steady_clock::now() > deadline_) engine_->command_stop();
  }
  void MessageBox(const std::string& text) override { boxBytes += text.size(); }

  std::size_t boxBytes = 0;

 private:
  ConverterEngine* engine_ = nullptr;
  std::chrono::steady_clock::time_point deadline_{};
};

// Long enough for every real conversion of a fuzz-sized input; short enough
// that endless schemas do not starve the search.
inline constexpr std::chrono::milliseconds kRunBudget{500};

inline std::string AsText(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A fresh engine (a reset store) bound to the console and the budget host,
// in desktop mode so that message boxes are reached too.
class FuzzEngine {
 public:
  FuzzEngine() {
    Host().Start(&engine, kRunBudget);
    engine.give_write_method(&Console(), "D");
    engine.SetHost(&Host());
  }
  ~FuzzEngine() { Host().Finish(); }
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  static CountingConsole& Console() {
    static CountingConsole console;
    return console;
  }
  static BudgetHost& Host() {
    static BudgetHost host;
    return host;
  }

  ConverterEngine engine;
};

}  // namespace tralvex::fuzzing
