#pragma once

// A store as a newly created engine leaves it, built from the schema
// routines alone, and a console sink that records what is written.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/variables.h"
#include "engine/schema/compiler.h"
#include "engine/schema/state_registry.h"
#include "tralvex/host.h"

namespace tralvex::schema_test {

class CaptureSink : public OutputSink {
 public:
  void writes(const std::string& text) override { written += text; }
  std::string written;
};

// Six built-in states, the "bot" and "bop" rows, the two built-in
// statements, nest "-r" / "-schema", flags cleared.
inline void ResetToNewEngine() {
  State() = EngineState();
  InitVariables();
  for (const char* name : {"-", "*", "-r", "-schema", "-s", "-n"}) RegisterState(name);
  State().schema.actions.push_back(MakeEventRecord("", "bot"));
  State().schema.actions.push_back(MakeEventRecord("", "bop"));
  State().cursor.text = "-schema \\\\.s.l .compile_schema\r\n .";
  State().cursor.position = 1;
  State().nest.depth = 1;
  CompileSchema();
  State().nest.levels[1] = 3;
  State().nest.levels[2] = 4;
  State().nest.depth = 2;
  State().flags = RunFlags();
  ClearQueue(State().queue);
}

// Puts a text in place as "compile_schema" finds it (within a running
// text, so the end-of-text flag is clear) and compiles it.
inline void CompileText(const std::string& text, Pos position = 1) {
  State().flags.endOfText = false;
  State().cursor.text = text;
  State().cursor.position = position;
  CompileSchema();
}

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // A new engine with the recording console bound.
  void Reset() {
    ResetToNewEngine();
    State().output.console = &sink_;
    State().output.desktopMode = true;
    sink_.written.clear();
  }
  void TearDown() override { State().output.console = nullptr; }

  static const EventStatement& Statement(std::int32_t n) { return State().schema.statements.at(static_cast<std::size_t>(n)); }
  static const ActionRecord& Action(std::int32_t n) { return State().schema.actions.at(static_cast<std::size_t>(n)); }
  static std::int32_t StatementCount() { return State().schema.statementCount(); }
  static std::int32_t ActionCount() { return State().schema.actionCount(); }
  // The statements that follow the two built-in ones.
  static std::int32_t UserStatements() { return StatementCount() - 2; }
  const std::string& Console() const { return sink_.written; }
  void ClearConsole() { sink_.written.clear(); }

 private:
  CaptureSink sink_;
};

}  // namespace tralvex::schema_test
