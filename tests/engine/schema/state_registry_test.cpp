/*
 * Tests the state registry: lookup by exact, case-sensitive name, numbering in registration order,
 * and how compiling a schema turns shift targets into state indices. A new engine holds six states
 * numbered 1 to 6, so the first user state is 7. Texts are compiled through CompileText, and the
 * fixture's console captures the warnings. A target named before its own statements resolves
 * quietly. An undeclared one becomes "-n" with a warning, or is registered when
 * allow_orphan_states is set, and with 1011 states already present the run stops.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "engine/schema/state_registry.h"
#include "schema_test_support.h"

namespace tralvex {
namespace {

using schema_test::CompileText;

class StateRegistryTest : public schema_test::SchemaTest {
 protected:
  // The first statement of a compiled text is number 3, behind the two built-in ones, as the
  // "EVENT #3" warning below also shows.
  static const ActionRecord& FirstAction(std::int32_t statement) { return Action(Statement(statement).firstAction); }
};

TEST_F(StateRegistryTest, LookupIsExactAndZeroWhenAbsent) {
  EXPECT_EQ(FindState("-"), 1);
  EXPECT_EQ(FindState("-schema"), 4);
  EXPECT_EQ(FindState("-n"), 6);
  EXPECT_EQ(FindState("-R"), 0);
  EXPECT_EQ(FindState(""), 0);
  // Registering returns the new index, 7 after the six built-in states.
  EXPECT_EQ(RegisterState("Paren"), 7);
  EXPECT_EQ(FindState("Paren"), 7);
  EXPECT_EQ(FindState("paren"), 0);
}

TEST_F(StateRegistryTest, LookupFollowsARegistryFilledDirectly) {
  State().schema.states.push_back("direct");
  EXPECT_EQ(FindState("direct"), 7);
  // An index equals the vector position. After the push "direct" sits at 7, and resize(5) keeps
  // positions up to 4, so "-schema" stays while "-n" at 6 is gone.
  State().schema.states.resize(5);  // a shrunk registry forgets the names behind it
  EXPECT_EQ(FindState("-n"), 0);
  EXPECT_EQ(FindState("-schema"), 4);
}

TEST_F(StateRegistryTest, TargetsMayBeDeclaredLater) {
  // "b" is a shift target before its own line; targets are resolved in the indexing after the
  // whole text is compiled.
  CompileText("a x.w  >b\r\nb y.w\r\n");
  EXPECT_EQ(FirstAction(3).stateIndex, FindState("b"));
  EXPECT_EQ(Console().find("WARNING"), std::string::npos);
}

TEST_F(StateRegistryTest, OrphanTargetIsReplacedWithAWarning) {
  // The warning counts queue elements, with ">ghost" second behind ":1". The shift is rewritten to
  // "-n" at index 6, and ghost is never registered.
  CompileText("a x.w  :1  >ghost\r\n");
  EXPECT_EQ(Console(),
            "WARNING: in EVENT #3 x.w\r\n"
            "Queue 2(th) element\r\n"
            "ghost\r\n"
            ",which is state, does not have own explicit events ... \r\n"
            "Replacing it with non-specified event -n\r\n");
  const ActionRecord& shift = Action(Statement(3).lastAction);
  EXPECT_EQ(shift.operand1, "-n");
  EXPECT_EQ(shift.stateIndex, 6);
  EXPECT_EQ(FindState("ghost"), 0);
  EXPECT_FALSE(State().flags.stop);
}

TEST_F(StateRegistryTest, OrphanTargetIsRegisteredWhenAllowed) {
  State().settings.allow_orphan_states = true;
  CompileText("a x.w  >ghost\r\n");
  EXPECT_EQ(Console(), "Registering state:=ghost\r\n");
  // ghost gets 8 because the statement's own state "a" took 7 first.
  EXPECT_EQ(FirstAction(3).stateIndex, 8);
  EXPECT_EQ(FindState("ghost"), 8);
}

TEST_F(StateRegistryTest, TooManyOrphansStopTheRun) {
  State().settings.allow_orphan_states = true;
  while (State().schema.stateCount() < 1011) RegisterState("s" + std::to_string(State().schema.stateCount()));
  CompileText("-r x.w  >ghost\r\n");
  EXPECT_EQ(Console(), "Too many states. More than 1011. Terminating Schema Parser.\r\n");
  EXPECT_EQ(FirstAction(3).operand1, "-n");
  EXPECT_EQ(FirstAction(3).stateIndex, 6);
  EXPECT_TRUE(State().flags.stop);
  EXPECT_TRUE(State().flags.endOfText);
}

TEST_F(StateRegistryTest, DebugTraceOfTheIndexing) {
  State().flags.debug = true;
  // In the trace, events quantity=3 counts the compiled statement among the events listed, and
  // states quantity=7 is the six built-in states plus "a".
  CompileText("a x.w  =a\r\n");
  const std::string expected =
      "==========================\r\n"
      "    indexing states\r\n"
      "==========================\r\n"
      "events quantity=3\r\n"
      "states quantity=7\r\n"
      "EVENT \\\\.s\r\n"
      "EVENT x.w\r\n";
  EXPECT_NE(Console().find(expected), std::string::npos) << Console();
}

}  // namespace
}  // namespace tralvex
