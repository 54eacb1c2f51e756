#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "schema_test_support.h"

namespace tralvex {
namespace {

using schema_test::CompileText;

class ClauseActionsTest : public schema_test::SchemaTest {
 protected:
  // kind | operand1/mode | actionType | target | operand2/mode | nest shift
  static std::string Show(const ActionRecord& a) {
    return a.kind + "|" + a.operand1 + "/" + a.operand1Mode + "|" + a.actionType + "|" + a.target + "|" + a.operand2 +
           "/" + a.operand2Mode + "|" + std::to_string(a.nestShift);
  }
  static std::vector<std::string> Records(std::int32_t statement) {
    std::vector<std::string> shown;
    const EventStatement& s = Statement(statement);
    if (s.firstAction == 0) return shown;
    for (std::int32_t k = s.firstAction; k <= s.lastAction; ++k) shown.push_back(Show(Action(k)));
    return shown;
  }
  struct Case {
    std::string actions;
    std::vector<std::string> records;
  };
  // Compiles one clause with the given actions behind a statement that
  // registers the states x and y; returns the clause's records.
  std::vector<std::string> CompileActions(const std::string& actions) {
    Reset();
    CompileText("x,y q.w\r\na p.w " + actions + "\r\n");
    EXPECT_FALSE(State().flags.stop) << actions;
    return Records(4);
  }
};

TEST_F(ClauseActionsTest, ActionKindsAndNormalisation) {
  const Case cases[] = {
      {":y", {":|y/p|&||/p|0"}},
      {":y.z", {":|y/p|z||/p|0"}},
      {":y.", {":|y/p|&||/p|0"}},                     // empty type: write
      {":.", {":|/p|n||/p|0"}},                       // empty bare operand too: nothing
      {":\"\".", {":|/P|&||/p|0"}},                   // a quoted empty operand is written
      {":..x", {":|/p|p|x|/p|0"}},                    // an operation named by the target
      {":...v", {":|/p|p|=|v/p|0"}},
      {":a.+b", {":|a/p|+|b|/p|0"}},                  // "+", "-" and "*" split off the type
      {":a.-b.c", {":|a/p|-|b|/p|0"}},
      {":a.*", {":|a/p|*||/p|0"}},
      {":a.b.c.\"d\".e", {":|a/p|b|c|d/P|0"}},        // parts beyond the fourth are ignored
      {".x", {":|/p|x||/p|0"}},                       // an action needs no mark
      {"y", {":|y/p|&||/p|0"}},
      {"\"text\"", {":|text/P|&||/p|0"}},
      {":\"text\"", {":|text/P|&||/p|0"}},
      {":  x", {":|/p|n||/p|0", ":|x/p|&||/p|0"}},   // a lone mark before another action
      {".", {"*|/p|+||/p|0"}},                        // read the next token
      {"..", {"*|/p|-||/p|0"}},                       // skip the next token
      {". ..", {"*|/p|+||/p|0", "*|/p|-||/p|0"}},
      {"+", {"+|/p|d||/p|0"}},                        // raise the current token again
      {"*", {"*|/p|a||/p|0"}},
      {"+x", {"+|x/p|s||/p|0"}},
      {"+x.", {"+|x/p|s||/p|0"}},
      {"+x.k", {"+|x/p|k||/p|0"}},
      {"+.65", {"+|A/p|s||/p|0"}},
      {"*x.\"66\"", {"*|x/p|66||/p|0"}},              // a text with a numeric type stays
      {"*x.w", {"*|x/p|w||/p|0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CompileActions(c.actions), c.records) << c.actions;
}

TEST_F(ClauseActionsTest, NestChanges) {
  const Case cases[] = {
      {"=x", {"=|x/p|||/p|0"}},
      {">x,y", {"=|x/p|||/p|1", "=|y/p|||/p|1"}},
      {"<", {"=|-/p|||/p|-1"}},
      {">", {"=|-/p|||/p|1"}},
      {"=", {"A|-/p|||/p|1"}},
      {"<2,x", {"=|x/p|||/p|-2"}},
      {">2", {"=|-/p|||/p|2"}},
      {"=3", {"A|-/p|||/p|3"}},
      {"=0", {"A|-/p|||/p|1"}},
      {"=2,x,y", {"A|x/p|||/p|2", "=|y/p|||/p|1"}},
      {"=x :z", {"=|x/p|||/p|0", ":|z/p|&||/p|0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CompileActions(c.actions), c.records) << c.actions;
}

TEST_F(ClauseActionsTest, TargetStatesAreIndexed) {
  CompileText("x,y q.w\r\na p.w >x,y  =  <\r\n");
  const EventStatement& s = Statement(4);
  ASSERT_EQ(s.lastAction - s.firstAction, 3);
  EXPECT_EQ(Action(s.firstAction).stateIndex, FindState("x"));
  EXPECT_EQ(Action(s.firstAction + 1).stateIndex, FindState("y"));
  EXPECT_EQ(Action(s.firstAction + 2).stateIndex, 1);
  EXPECT_EQ(Action(s.firstAction + 3).stateIndex, 1);
}

TEST_F(ClauseActionsTest, ActionMarkAtTheLineEnd) {
  CompileText("a x.w  :\r\n    y\r\n");
  EXPECT_EQ(Records(3), (std::vector<std::string>{":|y/p|&||/p|0"}));
  EXPECT_EQ(StatementCount(), 3);

  Reset();
  CompileText("a x.w  :\r\nb y.w\r\n");
  EXPECT_EQ(Records(3), (std::vector<std::string>{}));
  ASSERT_EQ(StatementCount(), 4);
  EXPECT_EQ(Statement(4).pattern, "y");
}

TEST_F(ClauseActionsTest, ActionsOfEveryClauseOwnTheirRange) {
  CompileText("a x.w  :1\r\n  y.w  :2  :3\r\n  z.w\r\n");
  EXPECT_EQ(Records(3).size(), 1u);
  EXPECT_EQ(Records(4).size(), 2u);
  EXPECT_EQ(Records(5).size(), 0u);
  EXPECT_EQ(Statement(4).firstAction, Statement(3).lastAction + 1);
}

}  // namespace
}  // namespace tralvex
