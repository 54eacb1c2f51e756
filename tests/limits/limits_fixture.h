#pragma once

// Whole runs through the engine's public face, for the limit and failure
// tests: an engine bound to a recording console, a schema compiled from the
// screen, and texts converted from the screen.

#include <gtest/gtest.h>

#include <string>

#include "support/console_capture.h"
#include "tralvex/converter_engine.h"

namespace tralvex::limits {

inline const std::string kCrLf = "\r\n";

using Console = test_support::ConsoleCapture;

// The first line of an exception report, as the console shows it.
inline std::string ReportLine(int number, const std::string& description) {
  return "E x c e p t i o n :   " + std::to_string(number) + " " + description + kCrLf;
}

class EngineRun : public ::testing::Test {
 protected:
  void SetUp() override { engine.give_write_method(&console, "D"); }
  // The store outlives the engine object and keeps its bindings; a host that
  // a test bound must not be reached by the next test's engine.
  void TearDown() override { engine.SetHost(nullptr); }

  // Compiles the statements given (lines joined with CR LF) as a schema file's
  // schema proper, behind the two-backslash separator.
  void Compile(const std::string& statements) {
    engine.Go("schema.txt", "Schema" + kCrLf + "\\\\" + kCrLf + statements, "N", "N");
  }

  std::string Convert(const std::string& text) {
    engine.Go("source.txt", text, "N", "N");
    return engine.GetResultText();
  }

  bool ConsoleHas(const std::string& part) const { return console.text.find(part) != std::string::npos; }

  // True when the engine refuses further work: a Go writes nothing.
  bool Stopped() {
    const std::size_t before = console.text.size();
    engine.Go("source.txt", "x", "N", "N");
    return console.text.size() == before;
  }

  Console console;
  ConverterEngine engine;
};

}  // namespace tralvex::limits
