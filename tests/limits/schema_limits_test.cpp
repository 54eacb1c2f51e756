// The compiled schema at its limits and one past them: 999 event statements,
// 1,012 registered states (1,011 through orphan targets), 10 states in a nest
// pattern, 32-character variable names, the fullest separator list a
// statement table can declare, and files INCL'd 100 deep.

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "limits/limits_fixture.h"
#include "support/temp_folder.h"

namespace tralvex::limits {
namespace {

// Two statements are built in; these leave room for `words` word clauses.
constexpr int kBuiltInStatements = 2;

// One statement per clause: "w<k>" answers with "#<k>"; an eot statement last.
std::string WordStatements(int words) {
  std::string schema = "-r  w1.w  :\"#1\"" + kCrLf;
  for (int k = 2; k <= words; ++k)
    schema += "    w" + std::to_string(k) + ".w  :\"#" + std::to_string(k) + "\"" + kCrLf;
  return schema + "-  .eot  .end" + kCrLf;
}

// Nest lists standing alone register their states and add no statement.
std::string StateLines(int states) {
  std::string schema;
  for (int k = 1; k <= states; ++k) schema += "q" + std::to_string(k) + (k % 10 == 0 || k == states ? kCrLf : ",");
  return schema;
}

using SchemaLimits = EngineRun;

TEST_F(SchemaLimits, NineHundredNinetyNineStatementsCompileAndTheLastAnswers) {
  const int words = kMaxStatements - kBuiltInStatements - 1;
  Compile(WordStatements(words));
  EXPECT_EQ(State().schema.statementCount(), kMaxStatements);
  EXPECT_FALSE(ConsoleHas("E x c e p t i o n")) << console.text;
  EXPECT_EQ(Convert("w" + std::to_string(words) + " w1"), "#" + std::to_string(words) + "#1");
}

TEST_F(SchemaLimits, TheThousandthStatementStopsTheCompiler) {
  Compile(WordStatements(kMaxStatements - kBuiltInStatements));
  EXPECT_TRUE(ConsoleHas(ReportLine(2064, "attempted to go out of event array limit 1000"))) << console.text;
  EXPECT_TRUE(ConsoleHas("L o c a t i o n :      in catching procedure \"proc_Schema is: "));
  EXPECT_EQ(State().schema.statementCount(), kMaxStatements);
  EXPECT_TRUE(Stopped());
}

TEST_F(SchemaLimits, TheRegistryHoldsOneThousandTwelveStates) {
  const int own = kMaxStates - 6;  // six states are built in
  Compile(StateLines(own) + "-r  go.w  >q" + std::to_string(own) + kCrLf + "q" + std::to_string(own) +
          "  .w  :\"in the last state\"" + kCrLf + "-  .eot  .end" + kCrLf);
  EXPECT_EQ(State().schema.stateCount(), kMaxStates);
  EXPECT_FALSE(ConsoleHas("E x c e p t i o n")) << console.text;
  EXPECT_EQ(Convert("go x"), "in the last state");
}

TEST_F(SchemaLimits, TheThousandThirteenthStateStopsTheCompiler) {
  Compile(StateLines(kMaxStates - 6 + 1));
  EXPECT_TRUE(ConsoleHas(ReportLine(9, "Subscript out of range"))) << console.text;
  EXPECT_EQ(State().schema.stateCount(), kMaxStates);
  EXPECT_TRUE(Stopped());
}

TEST_F(SchemaLimits, OrphanTargetsRegisterUpToOneThousandElevenStates) {
  Compile("|allow_orphan_states.T" + kCrLf + StateLines(1010 - 6) + "-r  go.w  >o1  >o2" + kCrLf);
  EXPECT_TRUE(ConsoleHas("Registering state:=o1" + kCrLf +
                         "Too many states. More than 1011. Terminating Schema Parser." + kCrLf))
      << console.text;
  EXPECT_EQ(State().schema.stateCount(), 1011);
  EXPECT_FALSE(ConsoleHas("E x c e p t i o n"));
  EXPECT_TRUE(Stopped());
}

// Files f1 ... f<depth> in `folder`, each INCLing the next; the last one
// holds `statements`.
void WriteIncludeChain(const testing_support::TempFolder& folder, int depth, const std::string& statements) {
  for (int k = 1; k < depth; ++k)
    std::ofstream(folder / ("f" + std::to_string(k)), std::ios::binary)
        << "|INCL.\"" + (folder / ("f" + std::to_string(k + 1))) + "\"" + kCrLf;
  std::ofstream(folder / ("f" + std::to_string(depth)), std::ios::binary) << statements;
}

TEST_F(SchemaLimits, FilesIncludeOneAnotherAHundredDeep) {
  testing_support::TempFolder folder;
  const std::string inner = "-r  .w  :\"deep\"" + kCrLf + "    .eot  .end" + kCrLf;
  WriteIncludeChain(folder, 100, inner);
  Compile("|INCL.\"" + (folder / "f1") + "\"" + kCrLf);
  EXPECT_FALSE(ConsoleHas("E x c e p t i o n")) << console.text;
  EXPECT_EQ(Convert("x"), "deep");
}

TEST_F(SchemaLimits, TheHundredFirstNestedIncludeStopsTheCompiler) {
  testing_support::TempFolder folder;
  WriteIncludeChain(folder, 101, "-  .eot  .end" + kCrLf);
  Compile("|INCL.\"" + (folder / "f1") + "\"" + kCrLf);
  EXPECT_TRUE(ConsoleHas(ReportLine(2064, "includes nest deeper than 100 files: f101"))) << console.text;
  EXPECT_TRUE(Stopped());
}

TEST_F(SchemaLimits, AnIncludeCycleStopsTheCompiler) {
  testing_support::TempFolder folder;
  WriteIncludeChain(folder, 3, "|INCL.\"" + (folder / "f2") + "\"" + kCrLf);
  Compile("|INCL.\"" + (folder / "f1") + "\"" + kCrLf);
  EXPECT_TRUE(ConsoleHas(ReportLine(2064, "include cycle: f2 -> f3 -> f2"))) << console.text;
  EXPECT_TRUE(Stopped());
}

TEST_F(SchemaLimits, TenStatesInANestPatternMatchTheTopTenLevels) {
  Compile("-r  go.w  >a,b,c,d,e,f,g,h,i,j" + kCrLf + "a,b,c,d,e,f,g,h,i,j  .w  :\"ten\"" + kCrLf + "-  .eot  .end" +
          kCrLf);
  EXPECT_EQ(Convert("go x"), "ten");
}

TEST_F(SchemaLimits, ElevenStatesInANestPatternStopTheCompiler) {
  Compile("a,b,c,d,e,f,g,h,i,j,k  .w  :\"eleven\"" + kCrLf);
  EXPECT_TRUE(ConsoleHas(ReportLine(2064, "error in schema: states' nest is greater than 10"))) << console.text;
  EXPECT_TRUE(Stopped());
}

// Names are known by their first 32 characters: two names that differ only
// in the 33rd are one variable.
TEST_F(SchemaLimits, VariableNamesAreCutToThirtyTwoCharacters) {
  const std::string stem(32, 'n');
  Compile("-r  .w  :\"1\".=" + stem + "a  :\"2\".=" + stem + "b  :\"[$" + stem + " ]\"" + kCrLf + "-  .eot  .end" +
          kCrLf);
  EXPECT_EQ(Convert("x"), "[2]");
  EXPECT_EQ(engine.GetVariableByName(stem + "anything longer"), "2");
  EXPECT_EQ(engine.GetVariableByName(stem.substr(1)), "");
}

// The separator list may hold 10,000 texts, but a statement table of 999
// rows cannot declare more than 997 besides the built-in "\\": every one of
// them is found.
TEST_F(SchemaLimits, EverySeparatorOfAFullStatementTableIsFound) {
  const int separators = kMaxStatements - kBuiltInStatements - 2;
  std::vector<std::string> texts;
  std::string schema = "-  .s  :\"[$token ]\"" + kCrLf + "   .eot  .end" + kCrLf + "declared";
  for (int k = 1; k <= separators; ++k) {
    texts.push_back("s" + std::string(k < 10 ? "00" : k < 100 ? "0" : "") + std::to_string(k));
    schema += "  \"" + texts.back() + "\".s" + kCrLf;
  }
  Compile(schema);
  ASSERT_EQ(State().schema.statementCount(), kMaxStatements);
  std::string text;
  std::string expected;
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
    text += *it;
    expected += "[" + *it + "]";
  }
  EXPECT_EQ(Convert(text), expected);
}

}  // namespace
}  // namespace tralvex::limits
