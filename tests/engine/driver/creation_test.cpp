/*
 * Checks RunCreationSequence, which rebuilds the shared EngineState. It places the built-in schema
 * text in the cursor and compiles it, sets up the state and action tables and the nest levels, and
 * resets flags, settings, the alphabet and counters to their creation values. Tests first set the
 * store to other values and then compare, and one test confirms that fields the sequence does not
 * name keep what they held.
 */
#include "engine/driver/creation.h"

#include <gtest/gtest.h>

#include "engine/base/engine_state.h"

namespace tralvex {
namespace {

TEST(CreationTest, BuiltInSchemaTextFromTheRegistryAndAlphabet) {
  RunCreationSequence();
  const std::string text = BuiltInSchemaText();
  // This 34-character text is the size GetProgress reports for a new engine.
  EXPECT_EQ(text, "-schema \\\\.s.l .compile_schema\r\n .");
  EXPECT_EQ(text.size(), 34u);
  EXPECT_EQ(State().cursor.text, text);
}

TEST(CreationTest, TablesAfterCreation) {
  RunCreationSequence();
  const EngineState& s = State();
  // The state table starts with an empty name at index 0.
  EXPECT_EQ(s.schema.states, (std::vector<std::string>{"", "-", "*", "-r", "-schema", "-s", "-n"}));
  ASSERT_GE(s.schema.actionCount(), 2);
  // Only actions 1 and 2 are checked; these are the built-in bot and bop events, with no operands
  // and state 0.
  for (int i : {1, 2}) {
    const ActionRecord& r = s.schema.actions[i];
    EXPECT_EQ(r.kind, "+");
    EXPECT_EQ(r.actionType, i == 1 ? "bot" : "bop");
    EXPECT_EQ(r.operand1 + r.target + r.operand2, "");
    EXPECT_EQ(r.stateIndex, 0);
    EXPECT_EQ(r.nestShift, 0);
    EXPECT_EQ(r.operand1Mode + r.operand2Mode, "pp");
  }
  EXPECT_EQ(s.schema.statementCount(), 2);  // compiled from the built-in text
  // Depth 2 with levels 3 and 4 at indexes 1 and 2; the vector holds at least kInitialNestLevels +
  // 1 entries, so index kInitialNestLevels is valid.
  EXPECT_EQ(s.nest.depth, 2);
  EXPECT_EQ(s.nest.levels[1], 3);
  EXPECT_EQ(s.nest.levels[2], 4);
  EXPECT_GE(s.nest.levels.size(), static_cast<std::size_t>(kInitialNestLevels + 1));
  EXPECT_TRUE(s.queue.entries.empty());
  EXPECT_EQ(s.queue.skipMode, "");
}

TEST(CreationTest, FlagsSettingsAndCounters) {
  EngineState& s = State();
  // All nine flags are set, endOfText included, to show which ones the sequence clears.
  s.flags = RunFlags{true, true, true, true, true, true, true, true, true};
  s.settings.block_html_encoding = s.settings.skip_project = s.settings.allow_orphan_states = true;
  s.settings.p_keywords_enabled = false;
  s.settings.indent = "\t";
  s.alphabet.Event = "#";
  s.output.desktopMode = s.output.messageBoxesPermitted = true;
  s.stats.dialogNumber = 99;
  s.stats.maxNestDepth = 50;
  s.unit.p_shield = "X";
  RunCreationSequence();
  // End of text is cleared too, but compiling the built-in text sets it again.
  EXPECT_FALSE(s.flags.debug || s.flags.programDebug || s.flags.suspended || s.flags.stepPermitted ||
               s.flags.stop || s.flags.projectUnitStarted);
  EXPECT_FALSE(s.settings.block_html_encoding || s.settings.skip_project || s.settings.allow_orphan_states);
  EXPECT_TRUE(s.settings.p_keywords_enabled);
  EXPECT_TRUE(s.settings.p_id_is_case_sensetive);
  EXPECT_EQ(s.settings.indent, "   ");
  EXPECT_EQ(s.alphabet.Event, "+");
  EXPECT_FALSE(s.output.desktopMode || s.output.messageBoxesPermitted);
  EXPECT_EQ(s.stats.dialogNumber, 0);
  // maxNestDepth restarts at 2, the creation nest depth, not at 0.
  EXPECT_EQ(s.stats.maxNestDepth, 2);
  EXPECT_EQ(s.unit.p_shield, "RESULT_FILES");
  EXPECT_EQ(s.unit.fileInProgress, "Sleeping ... ");
  EXPECT_NE(s.diskVariables, nullptr);
}

// The store outlives each test, so the flags set here are cleared by hand at the end to keep them
// from reaching later tests.
TEST(CreationTest, ItemsTheSequenceDoesNotNameKeepTheirValues) {
  EngineState& s = State();
  s.output.resultText = "kept result";
  s.flags.detailedDebug = true;
  s.flags.restart = true;
  s.unit.p_source = "kept.txt";
  s.stats.filesProcessed = 5;
  s.settings.save_file_mode = true;
  RunCreationSequence();
  EXPECT_EQ(s.output.resultText, "kept result");
  EXPECT_TRUE(s.flags.detailedDebug);
  EXPECT_TRUE(s.flags.restart);
  EXPECT_EQ(s.unit.p_source, "kept.txt");
  EXPECT_EQ(s.stats.filesProcessed, 5);
  EXPECT_TRUE(s.settings.save_file_mode);
  s.flags.detailedDebug = s.flags.restart = false;
}

}  // namespace
}  // namespace tralvex
