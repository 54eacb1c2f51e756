/*
 * Drives the schema compiler through CompileText and checks the tables it fills. The worked
 * parenthesis example is checked statement by statement and action by action, along with the nest,
 * queue and cursor state it leaves. Other tests cover clause layout, nest lists, scopes, numeric
 * event types, failure reports, the statement and state limits, and random malformed input. Reset
 * comes before every case that needs empty tables, because a second compilation appends to the
 * tables rather than replacing them.
 */
#include "engine/schema/compiler.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/diagnostics/display_forms.h"
#include "engine/diagnostics/trace.h"
#include "engine/runtime/global_queue.h"
#include "engine/schema/state_registry.h"
#include "schema_test_support.h"
#include "support/worked_example.h"

namespace tralvex {
namespace {

using schema_test::CompileText;

// The parenthesis schema followed by the end marker and a short source text that the compiler must
// leave unread.
const std::string kExampleText = std::string(test_support::kParenthesisSchema) + "|\r\na (b) c\r\n";

class CompilerTest : public schema_test::SchemaTest {
 protected:
  // Compiles from just behind the two backslashes, where "compile_schema" runs.
  static void CompileExample() {
    const std::string text = kExampleText;
    // find gives the 0-based index of the first backslash, and adding 3 gives the 1-based position
    // behind the second one. For an index of 9 the backslashes sit at 10 and 11, so compiling
    // starts at 12, the position the debug trace reports.
    CompileText(text, static_cast<Pos>(text.find("\\\\")) + 3);
  }
  // Maps each state index in a statement's nest to its registered name.
  static std::vector<std::string> NestNames(const EventStatement& statement) {
    std::vector<std::string> names;
    for (const std::int32_t index : statement.nest) names.push_back(State().schema.states.at(static_cast<std::size_t>(index)));
    return names;
  }
};

TEST_F(CompilerTest, WorkedExampleStatementTable) {
  CompileExample();
  struct Row {
    std::vector<std::string> nest;
    std::string pattern;
    bool isV;
    std::string type;
    std::string scope;
    std::int32_t first;
    std::int32_t last;
  };
  // Statements 1 and 2 exist before compiling. They are the double-backslash statement under
  // -schema with scope l and action 3, and an empty-pattern statement of type a with no actions,
  // where 0 at both ends means none. Rows 3 to 7 come from the schema's clauses.
  const Row rows[] = {
      {{"-schema"}, "\\\\", false, "s", "l", 3, 3},
      {{"-schema"}, "", false, "a", "u", 0, 0},
      {{"-r"}, "(", false, "s", "u", 4, 5},
      {{"-r"}, "", false, "w", "u", 6, 6},
      {{"paren"}, ")", false, "s", "u", 7, 8},
      {{"paren"}, "", false, "w", "u", 9, 9},
      {{"-"}, "", false, "eot", "u", 10, 10},
  };
  ASSERT_EQ(StatementCount(), 7);
  for (std::int32_t n = 1; n <= 7; ++n) {
    const Row& row = rows[n - 1];
    const EventStatement& s = Statement(n);
    EXPECT_EQ(NestNames(s), row.nest) << n;
    EXPECT_EQ(s.pattern, row.pattern) << n;
    EXPECT_EQ(s.patternIsV, row.isV) << n;
    EXPECT_EQ(s.eventType, row.type) << n;
    EXPECT_EQ(s.scope, row.scope) << n;
    EXPECT_EQ(s.firstAction, row.first) << n;
    EXPECT_EQ(s.lastAction, row.last) << n;
  }
  // paren is the only state added by the schema, so it takes index 7, the index the shift action
  // in the action table carries.
  EXPECT_EQ(State().schema.stateCount(), 7);
  EXPECT_EQ(FindState("paren"), 7);
}

TEST_F(CompilerTest, WorkedExampleActionTable) {
  CompileExample();
  struct Row {
    std::string kind;
    std::string operand1;
    std::string operand1Mode;
    std::string actionType;
    std::int32_t stateIndex;
    std::int32_t nestShift;
  };
  // Actions 1 to 3 belong to the built-in statements and 4 to 10 follow the clauses in order.
  // Every record that shifts no state has stateIndex 0.
  const Row rows[] = {
      {"+", "", "p", "bot", 0, 0},
      {"+", "", "p", "bop", 0, 0},
      {":", "", "p", "compile_schema", 0, 0},
      {"=", "paren", "p", "", 7, 1},
      {":", "[", "P", "&", 0, 0},
      {":", "", "p", "&", 0, 0},
      {"=", "-", "p", "", 1, -1},
      {":", "]", "P", "&", 0, 0},
      {":", "*", "P", "&", 0, 0},
      {":", "", "p", "end", 0, 0},
  };
  ASSERT_EQ(ActionCount(), 10);
  for (std::int32_t n = 1; n <= 10; ++n) {
    const Row& row = rows[n - 1];
    const ActionRecord& a = Action(n);
    EXPECT_EQ(a.kind, row.kind) << n;
    EXPECT_EQ(a.operand1, row.operand1) << n;
    EXPECT_EQ(a.operand1Mode, row.operand1Mode) << n;
    EXPECT_EQ(a.actionType, row.actionType) << n;
    EXPECT_EQ(a.stateIndex, row.stateIndex) << n;
    EXPECT_EQ(a.nestShift, row.nestShift) << n;
    EXPECT_EQ(a.target, "") << n;
    EXPECT_EQ(a.operand2, "") << n;
    EXPECT_EQ(a.operand2Mode, "p") << n;
  }
}

TEST_F(CompilerTest, WorkedExampleEndsAtTheMarkerAndLeavesTheSchemaState) {
  CompileExample();
  const EngineState& s = State();
  EXPECT_FALSE(s.flags.endOfText);
  EXPECT_FALSE(s.flags.stop);
  EXPECT_TRUE(s.flags.projectUnitStarted);
  // The end marker leaves a single nest level holding state 3, the state listed as -r.
  EXPECT_EQ(s.nest.depth, 1);
  EXPECT_EQ(s.nest.levels[1], 3);
  EXPECT_EQ(s.cursor.text.substr(static_cast<std::size_t>(s.cursor.position - 1)), "\r\na (b) c\r\n");
  ASSERT_EQ(s.queue.entries.size(), 2u);
  EXPECT_EQ(QueuedRecords()[0].actionType, "bot");
  EXPECT_EQ(QueuedRecords()[1].actionType, "bop");  // the top: runs first
  EXPECT_EQ(s.cursor.immediateActionPosition, 0);
  // The compile boundary is the index of the last variable name known when compilation ends.
  EXPECT_EQ(s.vars.compileBoundary, s.vars.names.size() - 1);
}

TEST_F(CompilerTest, DebugTraceOfACompilation) {
  State().flags.debug = true;
  CompileExample();
  const std::string& trace = Console();
  // The marker's 0-based index plus 1 is its 1-based position, and 1 more points at the character
  // behind it.
  const std::string afterMarker = std::to_string(std::string(kExampleText).find('|') + 2);
  const std::string lines[] = {
      "\r\nposition in the text: 12 \r\n",
      "\r\nregistering state:=paren\r\n",
      "  =   paren(not indexed yet) ...  state_shift=1\r\n",
      "\r\nEVENT-STATEMENT 7\r\n",
      "\r\nPosition in the text: " + afterMarker + "\r\n",
  };
  // Each line is searched anywhere in the trace. EscapedForm makes the line breaks readable in a
  // failure message.
  for (const std::string& line : lines) EXPECT_NE(trace.find(line), std::string::npos) << EscapedForm(line);
  EXPECT_EQ(StatementCount(), 7);
}

TEST_F(CompilerTest, GenerationGrowsWithEveryStatement) {
  const std::uint64_t before = State().schema.generation;
  CompileText("a x.s\r\n");
  EXPECT_GT(State().schema.generation, before);
}

TEST_F(CompilerTest, LayoutOfStatementsAndClauses) {
  struct Case {
    std::string text;
    std::vector<std::string> patterns;  // pattern "." type of each new statement
  };
  const Case cases[] = {
      {"a x.w :y.&\r\n", {"x.w"}},
      {"a\r\n  x.w\r\n", {"x.w"}},                           // nest list alone, clause on the next line
      {"a\r\nb x.w\r\n", {"x.w"}},                           // nest list alone then a letter: nothing for a
      {"a x.w\r\n  y.s\r\n", {"x.w", "y.s"}},                // a second clause line
      {"a x.w\r\nb y.s\r\n", {"x.w", "y.s"}},                // a new statement
      {"a x.w\r\n   \r\n' note\r\n  y.s\r\n", {"x.w", "y.s"}},  // blank and comment lines between
      {"  a x.w\r\n", {"x.w"}},                              // the first statement may be indented
      {"a x.w :y 'rest :z\r\n", {"x.w"}},
      {"a x :y\r\n", {"x.s"}},
      {"a . :y\r\n", {".a"}},
      {"a \".\".s\r\n", {"..s"}},                            // the cluster separator as a separator
      {"a .65\r\n", {"A.s"}},
  };
  for (const Case& c : cases) {
    Reset();
    CompileText(c.text);
    std::vector<std::string> patterns;
    // The text's own statements start at 3, behind the built-in ones. A nest list without a clause
    // adds no statement.
    for (std::int32_t n = 3; n <= StatementCount(); ++n) patterns.push_back(Statement(n).pattern + "." + Statement(n).eventType);
    EXPECT_EQ(patterns, c.patterns) << c.text;
    EXPECT_FALSE(State().flags.stop) << c.text;
  }
}

// A quote mark after a blank starts a comment, so ":z" behind it is never compiled.
TEST_F(CompilerTest, CommentAfterBlankEndsTheClauseLine) {
  CompileText("a x.w :y 'rest :z\r\n");
  const EventStatement& s = Statement(3);
  ASSERT_EQ(s.firstAction, s.lastAction);
  EXPECT_EQ(Action(s.firstAction).operand1, "y");
  EXPECT_EQ(Action(s.firstAction).actionType, "&");
}

TEST_F(CompilerTest, NestListsAndTheAnyState) {
  CompileText("a,-a,b x.w\r\n");
  EXPECT_EQ(NestNames(Statement(3)), (std::vector<std::string>{"a", "-", "b"}));
  // - is a state registered before compiling, at index 1. The new names a and b follow the six
  // existing ones as 7 and 8.
  EXPECT_EQ(Statement(3).nest, (std::vector<std::int32_t>{7, 1, 8}));
  EXPECT_EQ(State().schema.stateCount(), 8);
}

TEST_F(CompilerTest, ScopeAndPatternKind) {
  // A third pattern part sets the scope, and u is used when it is absent. A quoted pattern holding
  // $ is marked as a variable pattern.
  CompileText("a x.w.g\r\n  \"$v\".w\r\n");
  EXPECT_EQ(Statement(3).scope, "g");
  EXPECT_FALSE(Statement(3).patternIsV);
  EXPECT_EQ(Statement(4).scope, "u");
  EXPECT_TRUE(Statement(4).patternIsV);
}

TEST_F(CompilerTest, NumericEventTypes) {
  struct Case {
    std::string type;
    std::string pattern;
  };
  // A numeric type turns the pattern into the character with that code, and the type becomes s.
  // Both "65.5" and "66.5" round to 66, and &H41 is hex 65.
  const Case cases[] = {
      {"65", "A"},
      {"\"65.5\"", "B"},  // half to even
      {"\"66.5\"", "B"},
      {"&H41", "A"},
      {"0", std::string(1, '\0')},
      {"255", "\xff"},
      {"256", ""},        // outside 0..255 but within 16 bits
      {"-32768", ""},
  };
  for (const Case& c : cases) {
    Reset();
    CompileText("a x." + c.type + "\r\n");
    ASSERT_EQ(StatementCount(), 3) << c.type;
    EXPECT_EQ(Statement(3).pattern, c.pattern) << c.type;
    EXPECT_EQ(Statement(3).eventType, "s") << c.type;
  }
}

TEST_F(CompilerTest, FailuresStopTheCompilation) {
  struct Case {
    std::string text;
    std::string description;
  };
  // The three failures are a four-part pattern, an eleven-state nest list against a limit of 10,
  // and a character code that overflows.
  const Case cases[] = {
      {"a x.w.g.z\r\nb y.s\r\n", "Event pattern cannot have more than 3 parts."},
      {"a,b,c,d,e,f,g,h,i,j,k x.w\r\nb y.s\r\n", "error in schema: states' nest is greater than 10"},
      {"a x.40000\r\nb y.s\r\n", "Cannot convert to character.\r\nOverflow"},
  };
  for (const Case& c : cases) {
    Reset();
    CompileText(c.text);
    EXPECT_TRUE(State().flags.stop) << c.text;
    EXPECT_TRUE(State().flags.endOfText) << c.text;
    EXPECT_EQ(State().diag.savedDescription, c.description) << c.text;
    EXPECT_EQ(FindState("b"), 0) << c.text;  // nothing behind the failure is read
    EXPECT_EQ(State().nest.depth, 2) << c.text;  // "-schema" is not left
    // The console report names the procedure in which the failure surfaced.
    EXPECT_NE(Console().find("proc_Schema"), std::string::npos) << c.text;
  }
}

TEST_F(CompilerTest, FailureAmongActionsNamesTheStatement) {
  // ">2x" fails with a type mismatch, and the report appends the nest list, the pattern and an
  // approximate position.
  CompileText("a,b x.w  :y  >2x\r\n");
  EXPECT_TRUE(State().flags.stop);
  EXPECT_EQ(State().diag.savedDescription,
            "Type mismatch\r\n"
            "PARSED NEST: a,b,\r\n"
            "E v e n t -pattern:x.w\r\n"
            "A p p r o x i m a t e positon in Schema: 12\r\n");
  EXPECT_EQ(Statement(3).firstAction, Statement(3).lastAction);  // ":y" stays compiled
}

TEST_F(CompilerTest, StatementTableLimit) {
  std::string text;
  // 996 one-statement lines plus the two built-in statements make 998.
  for (int i = 0; i < 996; ++i) text += "s" + std::to_string(i) + " x.w\r\n";
  CompileText(text);
  EXPECT_EQ(StatementCount(), 998);
  EXPECT_FALSE(State().flags.stop);
  Reset();
  // Of two more statements, the first fits as number 999 and the second exceeds the limit of 1000
  // and stops the compilation.
  CompileText(text + "t y.w\r\nu z.w\r\n");
  EXPECT_EQ(StatementCount(), 999);
  EXPECT_TRUE(State().flags.stop);
  EXPECT_EQ(State().diag.savedDescription, "attempted to go out of event array limit 1000");
}

TEST_F(CompilerTest, StateRegistryLimit) {
  std::string text;
  // Each line is a nest list alone, which registers a state but adds no statement. 1006 new names
  // on top of the six existing ones make 1012.
  for (int i = 0; i < 1006; ++i) text += "s" + std::to_string(i) + "\r\n";
  CompileText(text);
  EXPECT_EQ(State().schema.stateCount(), 1012);
  EXPECT_FALSE(State().flags.stop);
  // Without Reset the registry stays full, so one more name stops the compilation and the count
  // stays at 1012.
  CompileText("one_more\r\n");
  EXPECT_TRUE(State().flags.stop);
  EXPECT_EQ(State().schema.stateCount(), 1012);
}

TEST_F(CompilerTest, CompilingTwiceDoublesTheStatements) {
  CompileText("a x.w :y\r\n");
  // The same text compiled twice appends a second statement with the same nest and a later action
  // range.
  CompileText("a x.w :y\r\n");
  ASSERT_EQ(StatementCount(), 4);
  EXPECT_EQ(Statement(3).nest, Statement(4).nest);
  EXPECT_LT(Statement(3).firstAction, Statement(4).firstAction);
}

TEST_F(CompilerTest, FullSizeSchemaCompiles) {
  std::string text = "t0,t1,t2,t3,t4,t5,t6,t7,t8\r\n";  // fills the registry to its 1,012 names
  // The 997 state names, t0..t8 and the six existing states make 1012. The 997 statements plus the
  // two built-in ones make 999, and the modulo makes the last line shift back to state0.
  for (int i = 0; i < 997; ++i) {
    text += "state" + std::to_string(i) + ",-  \"w" + std::to_string(i) + "\".s  >state" + std::to_string((i + 1) % 997) +
            "  :\"x\"  .&  +e.w  <\r\n";
  }
  CompileText(text);
  EXPECT_EQ(StatementCount(), 999);
  EXPECT_EQ(State().schema.stateCount(), 1012);
  EXPECT_FALSE(State().flags.stop);
}

// Texts made of the schema's own marks in any order must compile or fail
// with a report, and never leave the tables inconsistent.
TEST_F(CompilerTest, MalformedSchemasEndCleanly) {
  const std::string alphabet = "ab.,:+*=<>|'\"\\$ \t\r\n0123456789-";
  const std::string words[] = {"program", "end_program", "|program\n", "65", "..", " . ", "=3", "<2,x", "\\999"};
  // A fixed seed replays the same 400 texts on every run.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    Reset();
    std::string text;
    const int length = static_cast<int>(random() % 80);
    for (int i = 0; i < length; ++i) {
      if (random() % 8 == 0) {
        text += words[random() % std::size(words)];
      } else {
        text += alphabet[random() % alphabet.size()];
      }
    }
    CompileText(text);
    const CompiledSchema& schema = State().schema;
    for (std::int32_t n = 1; n <= schema.statementCount(); ++n) {
      const EventStatement& s = schema.statements[static_cast<std::size_t>(n)];
      ASSERT_FALSE(s.nest.empty()) << text;
      ASSERT_LE(s.lastAction, schema.actionCount()) << text;
      ASSERT_LE(s.firstAction, s.lastAction) << text;
    }
    // The cursor may end at most two positions past the text's length.
    ASSERT_LE(State().cursor.position, static_cast<Pos>(text.size()) + 2) << text;
  }
}

}  // namespace
}  // namespace tralvex
