/*
 * Tests the variable store. It holds forty predefined names at indexes 1 to 40, user variables are
 * appended from 41, and names are resolved through "$" indirection. Predefined names read and
 * write fields of the shared EngineState. "@" keeps one value per nest level. The tests also cover
 * switch values, line lookups, variable lists, clearing and appending to streams. Each test starts
 * from a fresh state holding only the predefined names.
 */
#include "engine/runtime/variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/predefined_variables.h"
#include "tralvex/engine_error.h"

namespace tralvex {
namespace {

class VariablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // State() is shared, so it is reset before InitVariables rebuilds the predefined names.
    State() = EngineState();
    InitVariables();
  }
};

TEST_F(VariablesTest, PredefinedDirectory) {
  EXPECT_EQ(VariableCount(), 40);
  EXPECT_EQ(IndexOf("token"), 1);
  EXPECT_EQ(IndexOf("p_version"), 4);
  EXPECT_EQ(IndexOf("@state"), 16);
  EXPECT_EQ(IndexOf("p_vbtype"), 40);
  EXPECT_EQ(NameAt(5), "\n");
  // Slot 5 holds a name of a single LF. Any name with an LF resolves to "token", so IndexOf
  // reaches slot 1 instead.
  EXPECT_EQ(IndexOf("\n"), 1);  // a name with a LF is "token": slot 5 is unreachable
  EXPECT_EQ(IndexOf("@"), 0);
  // Ordinary lookup gives "@" no index, while the exact lookup finds its predefined slot 15.
  EXPECT_EQ(IndexOfExact("@"), 15);
}

TEST_F(VariablesTest, NameResolution) {
  SetVariable("b", "x");
  SetVariable("c", "b");
  SetVariable("blank", "a b");
  // Forty characters show the cut to 32. "$nothing" resolves to the empty value, which falls back
  // to "token". "a$blank" becomes "aa b", whose blank also gives "token".
  const std::string forty(40, 'n');
  struct Case {
    std::string name;
    std::string resolved;
  } cases[] = {
      {"", "token"},
      {"abc", "abc"},
      {"Abc", "Abc"},
      {"a$b", "ax"},
      {"a$$c", "ax"},  // indirection nests: $c names b, whose value is x
      {"$c", "b"},
      {"a b", "token"},
      {"a\rb", "token"},
      {"a\nb", "token"},
      {"$nothing", "token"},
      {"a$blank", "token"},
      {forty, forty.substr(0, 32)},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveName(c.name), c.resolved) << c.name;
}

TEST_F(VariablesTest, IndirectionFollowsTheCurrentVariableMark) {
  SetVariable("b", "x");
  State().alphabet.Variable = "%";
  // With "%" as the mark, "$" is an ordinary character.
  EXPECT_EQ(ResolveName("a%b"), "ax");
  EXPECT_EQ(ResolveName("a$b"), "a$b");
}

TEST_F(VariablesTest, CyclicIndirectionFailsInsteadOfHanging) {
  SetVariable("a", "$b");
  SetVariable("b", "$a");
  // A two-name cycle and a name that re-enters itself both raise error 2048 and name the original
  // variable.
  SetVariable("z", "q$$z");  // re-enters its own resolution one level deeper
  for (const char* name : {"$a", "$z"}) {
    try {
      GetVariable(name);
      ADD_FAILURE() << name;
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), 2048);
      EXPECT_EQ(e.description(), std::string("Variable name indirection does not end: ") + name);
    }
  }
  SetVariable("y", "x");
  // A long chain of marks ends on "token" without raising the cycle error: $y gives "x", and the
  // empty value of x gives "token".
  EXPECT_EQ(ResolveName("$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$y"), "token");
}

TEST_F(VariablesTest, CreationIndexesAndTheCut) {
  EXPECT_EQ(GetVariable("never"), "");
  // Reading an unknown name returns "" without creating it.
  EXPECT_EQ(VariableCount(), 40);  // reading does not create
  SetVariable("first", "1");
  SetVariable("second", "2");
  // New variables take indexes 41, 42 and so on, in creation order.
  EXPECT_EQ(IndexOf("first"), 41);
  EXPECT_EQ(IndexOf("second"), 42);
  EXPECT_EQ(IndexOf("First"), 0);  // exact, case-sensitive

  const std::string base(32, 'v');
  SetVariable(base + "12345678", "long");
  // Names are cut to 32 characters, so both long names reach the same variable, index 43, named
  // base.
  EXPECT_EQ(GetVariable(base + "abcdefgh"), "long");
  EXPECT_EQ(IndexOf(base + "zz"), 43);
  EXPECT_EQ(NameAt(43), base);
  EXPECT_EQ(IndexMayCreate("first"), 41);
  EXPECT_EQ(IndexMayCreate("third"), 44);
  EXPECT_EQ(NameAt(0), "");
  // Indexes outside the store give an empty name.
  EXPECT_EQ(NameAt(99), "");
}

TEST_F(VariablesTest, HasValueFlagFollowsTheValue) {
  SetVariable("a", "1");
  const std::int32_t a = IndexOf("a");
  // hasValue is 1 for a non-empty value and 0 for an empty one.
  EXPECT_EQ(State().vars.hasValue[a], 1);
  SetVariable("a", "");
  EXPECT_EQ(State().vars.hasValue[a], 0);
}

TEST_F(VariablesTest, PerLevelVariable) {
  // "@" keeps a separate value for each nest depth, including depth 5000, and never adds an
  // indexed variable.
  State().nest.depth = 2;
  SetVariable("@", "two");
  State().nest.depth = 3;
  EXPECT_EQ(GetVariable("@"), "");
  SetVariable("@", "three");
  State().nest.depth = 2;
  EXPECT_EQ(GetVariable("@"), "two");
  State().nest.depth = 5000;  // deeper than the initial levels
  SetVariable("@", "deep");
  EXPECT_EQ(GetVariable("@"), "deep");
  EXPECT_EQ(VariableCount(), 40);
  try {
    IndexForWrite("@");
    FAIL() << "no failure";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.number(), 2048);
    EXPECT_EQ(e.description(), "Variable name starting with \"@\" \r\ndo not have an index.");
  }
  // "@" cannot be given an index for writing, but an ordinary name is created at 41.
  EXPECT_EQ(IndexForWrite("stream"), 41);
}

TEST_F(VariablesTest, PredefinedReads) {
  EngineState& s = State();
  s.cursor.tokenText = "tok";
  s.cursor.tokenType = "w";
  s.cursor.text = "the text";
  s.cursor.position = 7;
  s.output.resultText = "result";
  s.unit.p_basic = "base";
  s.unit.p_extension = "txt";
  s.unit.p_rbasic = "rbase";
  s.unit.p_rextension = "htm";
  s.unit.p_local_path = "sub/";
  s.unit.p_umbrella = "/root/";
  s.unit.p_processed_files = "a;b";
  s.unit.p_file = "base.txt";
  s.unit.p_rfile = "rbase.htm";
  s.unit.p_source = "src";
  s.unit.p_round = 3;
  s.unit.p_stop_browsing_project_tree = "stop";
  s.cursor.p_vbtype = "$";
  s.vars.textStartCount = 45;
  // "#" reads the depth, 2. "@state" reads states[levels[2]], which is states[5], "-s".
  // "p_variables_when_bot" reads textStartCount, 45.
  s.schema.states = {"", "-", "*", "-r", "-schema", "-s", "-n"};
  s.nest.depth = 2;
  s.nest.levels[1] = 3;
  s.nest.levels[2] = 5;
  struct Case {
    std::string name;
    std::string value;
  } cases[] = {
      {"token", "tok"},
      {"type", "w"},
      {"p_version", "Tralvex Version 1.0.1123. "},
      {"in", "the text"},
      {"out", "result"},
      {"pos", "7"},
      {"p_basic", "base"},
      {"p_extension", "txt"},
      {"p_rbasic", "rbase"},
      {"p_rextension", "htm"},
      {"p_local_path", "sub/"},
      {"#", "2"},
      {"@state", "-s"},
      {"p_umbrella", "/root/"},
      {"p_shield", "RESULT_FILES"},
      {"p_processed_files", "a;b"},
      {"p_file", "base.txt"},
      {"p_rfile", "rbase.htm"},
      {"p_file_for_GUI", "Sleeping ... "},
      {"p_source", "src"},
      {"p_round", "3"},
      {"p_stop_browsing_project_tree", "stop"},
      {"p_string", ""},
      {"p_paragraph", ""},
      {"p_created_var_list", ""},
      {"p_run_time_var_list", ""},
      {"p_keywords_enabled", "T"},
      {"p_id_is_case_sensetive", "T"},
      {"p_variables_when_bot", "45"},
      {"p_clear_variables_at_eot", "F"},
      {"p_recognize_vbtype_decl_chars", "F"},
      {"p_vbtype", "$"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetVariable(c.name), c.value) << c.name;
}

TEST_F(VariablesTest, ReadingIndentEmptiesThePendingBreak) {
  State().interp.pendingBreak = "\r\n   ";
  // Reading "indent" empties the pending break.
  GetVariable("indent");
  EXPECT_EQ(State().interp.pendingBreak, "");
}

TEST_F(VariablesTest, PredefinedWrites) {
  EngineState& s = State();
  SetVariable("token", "t2");
  SetVariable("type", "k");
  SetVariable("out", "new result");
  SetVariable("p_file_for_GUI", "gui");
  SetVariable("p_round", "4.5");  // whole numbers round half to even
  SetVariable("p_stop_browsing_project_tree", "Y");
  SetVariable("p_vbtype", "%");
  // Writes to p_version and p_file are ignored. p_file_for_GUI writes fileInProgress.
  SetVariable("p_version", "ignored");
  SetVariable("p_file", "ignored");
  EXPECT_EQ(s.cursor.tokenText, "t2");
  EXPECT_EQ(s.cursor.tokenType, "k");
  EXPECT_EQ(s.output.resultText, "new result");
  EXPECT_EQ(s.unit.fileInProgress, "gui");
  EXPECT_EQ(s.unit.p_round, 4);
  EXPECT_EQ(s.unit.p_stop_browsing_project_tree, "Y");
  EXPECT_EQ(s.cursor.p_vbtype, "%");
  EXPECT_EQ(GetVariable("p_version"), "Tralvex Version 1.0.1123. ");
  EXPECT_EQ(s.unit.p_file, "");
  EXPECT_EQ(VariableCount(), 40);

  s.cursor.position = 9;
  // Writing "in" replaces the text and moves the position back to 1.
  SetVariable("in", "fresh");
  EXPECT_EQ(s.cursor.text, "fresh");
  EXPECT_EQ(s.cursor.position, 1);
  SetVariable("pos", "4");
  EXPECT_EQ(s.cursor.position, 4);
  try {
    // A non-numeric position raises error 13 and leaves the position at 4.
    SetVariable("pos", "four");
    FAIL() << "no failure";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.number(), 13);
  }
  EXPECT_EQ(s.cursor.position, 4);
}

TEST_F(VariablesTest, Switches) {
  struct Case {
    std::string value;
    std::string reads;
  } cases[] = {{"no", "F"}, {"yes", "T"}, {"false", "F"}, {"true", "T"}, {"", "F"}, {"Yup", "T"}, {"1", "F"}};
  for (const char* name : {"p_keywords_enabled", "p_id_is_case_sensetive", "p_clear_variables_at_eot",
                           "p_recognize_vbtype_decl_chars"}) {
    for (const Case& c : cases) {
      SetVariable(name, c.value);
      EXPECT_EQ(GetVariable(name), c.reads) << name << " := " << c.value;
    }
  }
}

TEST_F(VariablesTest, TokenizerSwitchesBumpTheGeneration) {
  for (const char* name : {"p_keywords_enabled", "p_recognize_vbtype_decl_chars"}) {
    const auto before = State().settings.generation;
    // Writing either switch raises settings.generation.
    SetVariable(name, "no");
    EXPECT_GT(State().settings.generation, before) << name;
  }
}

TEST_F(VariablesTest, LookupEntries) {
  SetVariable("table", "cat chat\r\ndog chien\r\nmore\r\n\r\nnext");
  State().vars.lookupVariable = IndexOf("table");
  // "cat chat\r\n" takes 10 bytes and "dog " 4 more, so 1-based position 15 is the 'c' of "chien".
  // p_string ends at the line break, and p_paragraph ends at the blank line. Position 0, or a
  // position past the text, gives "".
  State().vars.lookupPosition = 15;  // just behind "dog "
  EXPECT_EQ(GetVariable("p_string"), "chien");
  EXPECT_EQ(GetVariable("p_paragraph"), "chien\r\nmore");
  State().vars.lookupPosition = 0;
  EXPECT_EQ(GetVariable("p_string"), "");
  State().vars.lookupPosition = 500;
  EXPECT_EQ(GetVariable("p_paragraph"), "");
}

TEST_F(VariablesTest, VariableLists) {
  std::string reserved;
  // Each predefined name is listed with an empty value.
  for (std::int32_t i = 1; i <= 40; ++i) reserved += std::string(kPredefinedNames[i]) + " = \r\n";
  EXPECT_EQ(GetVariable("p_reserved_var_list"), reserved);
  EXPECT_EQ(reserved.substr(0, 30), "token = \r\ntype = \r\nindent = \r\n");
  EXPECT_EQ(GetVariable("p_all_var_list"), reserved);

  SetVariable("a", "1");
  // With boundary 41, only b (index 42) appears in the run-time list; with 39, none does.
  State().vars.compileBoundary = 41;
  SetVariable("b", "2");
  EXPECT_EQ(GetVariable("p_created_var_list"), "a = 1\r\nb = 2\r\n");
  EXPECT_EQ(GetVariable("p_all_var_list"), reserved + "a = 1\r\nb = 2\r\n");
  EXPECT_EQ(GetVariable("p_run_time_var_list"), "b = 2\r\n");
  State().vars.compileBoundary = 39;
  EXPECT_EQ(GetVariable("p_run_time_var_list"), "");
}

TEST_F(VariablesTest, ClearVariablesFrom) {
  SetVariable("a", "1");
  SetVariable("b", "2");
  SetVariable("c", "3");
  SetVariable("token", "tok");
  struct Case {
    std::string start;
    std::vector<std::string> after;  // values of a, b, c
  } cases[] = {
      {"x", {"1", "2", "3"}},
      {"", {"1", "2", "3"}},
      {"43", {"1", "2", ""}},
      {"10", {"", "", ""}},
  };
  for (const Case& c : cases) {
    ClearVariablesFrom(c.start);
    EXPECT_EQ(GetVariable("a"), c.after[0]) << c.start;
    EXPECT_EQ(GetVariable("b"), c.after[1]) << c.start;
    EXPECT_EQ(GetVariable("c"), c.after[2]) << c.start;
  }
  EXPECT_EQ(GetVariable("token"), "tok");
  EXPECT_EQ(State().vars.hasValue[41], 0);
}

TEST_F(VariablesTest, WritingVariablesWhenBotClears) {
  SetVariable("a", "1");
  SetVariable("b", "2");
  // Writing p_variables_when_bot clears from clearFrom when the value is empty (here 42, so only
  // b), and from the given index otherwise (here 41, so a too).
  State().vars.clearFrom = 42;
  SetVariable("p_variables_when_bot", "");
  EXPECT_EQ(GetVariable("a"), "1");
  EXPECT_EQ(GetVariable("b"), "");
  SetVariable("p_variables_when_bot", "41");
  EXPECT_EQ(GetVariable("a"), "");
}

TEST_F(VariablesTest, AppendToStreamsSkipsPredefined) {
  SetVariable("s1", "a");
  SetVariable("s2", "");
  // Index 1 (the predefined token) and 0 are skipped. The empty s2 gains "x" and its hasValue
  // flag.
  State().interp.openStreams = {IndexOf("s2"), 1, IndexOf("s1"), 0};
  AppendToStreams("x");
  EXPECT_EQ(GetVariable("s1"), "ax");
  EXPECT_EQ(GetVariable("s2"), "x");
  EXPECT_EQ(State().vars.hasValue[IndexOf("s2")], 1);
  EXPECT_EQ(GetVariable("token"), "");
}

}  // namespace
}  // namespace tralvex
