/*
 * Builds a hand-made engine store for the runtime tests, and offers helpers that add states,
 * statements, nest levels, cursor text and queue entries. SetUp fills the built-in state table in
 * 1-based order, puts "-r" at nest level 1 and points output at a recording console that TearDown
 * detaches. Each helper that changes the statements or the nest raises a generation counter, so
 * indexes built from an earlier schema or nest count as out of date. Act, Event, LateEvent and
 * Shift build ActionRecord values that differ only in kind and in the fields they fill.
 */
#pragma once

// The engine store set up by hand for the runtime's unit tests: the built-in
// states, a nest holding "-r", no statements, a console that records.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/nest_indent.h"
#include "engine/runtime/variables.h"

#include "support/console_capture.h"

namespace tralvex::runtime_test {

using RecordingSink = test_support::ConsoleCapture;

// Generations only ever grow, as they do in the engine, so indexes built in
// one test are never taken for current in the next.
inline std::uint64_t NextGeneration() {
  // The first value returned is 2^40 + 1. Each later call adds one.
  static std::uint64_t generation = std::uint64_t{1} << 40;
  return ++generation;
}

// A plain action of kind ":". Modes default to "p" and the other fields to empty text.
inline ActionRecord Act(const std::string& type, const std::string& op1 = "", const std::string& mode1 = "p",
                        const std::string& target = "", const std::string& op2 = "",
                        const std::string& mode2 = "p") {
  ActionRecord r;
  r.kind = ":";
  r.operand1 = op1;
  r.operand1Mode = mode1;
  r.actionType = type;
  r.target = target;
  r.operand2 = op2;
  r.operand2Mode = mode2;
  return r;
}

// A raised event of kind "+". Its type and text sit where an action's type and operand 1 go.
inline ActionRecord Event(const std::string& type, const std::string& text = "", const std::string& mode = "p") {
  ActionRecord r = Act(type, text, mode);
  r.kind = "+";
  return r;
}

inline ActionRecord LateEvent(const std::string& type) {
  ActionRecord r = Act(type);
  r.kind = "*";
  return r;
}

// An action of the caller's kind that names a state by index and carries a nest shift. Operand 1
// is always "state".
inline ActionRecord Shift(const std::string& kind, std::int32_t stateIndex, std::int32_t nestShift) {
  ActionRecord r;
  r.kind = kind;
  r.operand1 = "state";
  r.stateIndex = stateIndex;
  r.nestShift = nestShift;
  return r;
}

class RuntimeFixture : public ::testing::Test {
 protected:
  // Indexes into the table SetUp builds: 1 is "-" and 3 is "-r".
  static constexpr std::int32_t kAny = 1;
  static constexpr std::int32_t kRoot = 3;

  void SetUp() override {
    State() = EngineState{};
    InitVariables();
    CompiledSchema& schema = State().schema;
    // Entry 0 is empty so that state indexes start at 1, matching the loop below and the value
    // AddState returns.
    schema.states = {"", "-", "*", "-r", "-schema", "-s", "-n"};
    for (std::int32_t i = 1; i <= schema.stateCount(); ++i) schema.stateIndex.emplace(schema.states[i], i);
    // Gives the new schema a generation no earlier schema had.
    schema.generation = NextGeneration();
    // Nest levels are also 1-based. Depth 1 means only levels[1] counts.
    State().nest.levels[1] = kRoot;
    State().nest.depth = 1;
    State().output.desktopMode = true;
    State().output.console = &console;
    // Stops output text from reaching the recording console, so tests see only the engine's own
    // console lines.
    State().settings.output_text_to_console = false;
  }

  void TearDown() override { State().output.console = nullptr; }

  // Returns the new state's index, which equals the new stateCount().
  std::int32_t AddState(const std::string& name) {
    CompiledSchema& schema = State().schema;
    schema.states.push_back(name);
    schema.stateIndex.emplace(name, schema.stateCount());
    return schema.stateCount();
  }

  // The actions are appended to the shared action table. firstAction and lastAction keep the
  // 1-based range they occupy, and firstAction stays 0 when there are none. Returns the new
  // statement's index.
  std::int32_t AddStatement(std::vector<std::int32_t> nest, const std::string& pattern, const std::string& type,
                            std::vector<ActionRecord> actions = {}, const std::string& scope = "u",
                            bool patternIsV = false) {
    CompiledSchema& schema = State().schema;
    EventStatement e;
    e.nest = std::move(nest);
    e.pattern = pattern;
    e.patternIsV = patternIsV;
    e.eventType = type;
    e.scope = scope;
    for (ActionRecord& a : actions) {
      schema.actions.push_back(std::move(a));
      if (e.firstAction == 0) e.firstAction = schema.actionCount();
      e.lastAction = schema.actionCount();
    }
    schema.statements.push_back(std::move(e));
    // Raised on every added statement, so any index cached from the old statements is rebuilt.
    schema.generation = NextGeneration();
    return schema.statementCount();
  }

  void SetText(const std::string& text) {
    State().cursor.text = text;
    // The cursor counts from 1 and its end-of-text count is cleared, so the text is read from the
    // start again.
    State().cursor.position = 1;
    State().cursor.endOfTextCount = 0;
  }

  void SetNest(std::vector<std::int32_t> levels) {
    Nest& nest = State().nest;
    nest.depth = static_cast<std::int32_t>(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) nest.levels[i + 1] = levels[i];
    // The generation bump and the change note from level 1 both mark the whole nest as changed.
    ++nest.generation;
    NoteNestLevelChanged(nest, 1);
  }

  // Queues entries so that they run in the order given.
  void QueueInRunOrder(std::vector<ActionRecord> entries) {
    // Pushed last to first, because the most recently pushed entry runs first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) PushOwnRecord(State().queue, std::move(*it));
  }

  // Receives the engine's console output, which tests read from its text field.
  RecordingSink console;
};

}  // namespace tralvex::runtime_test
