/*
 * Drives PerformOperation through tables of cases and checks the variable it writes, the skip mode
 * it leaves, the errors it throws and the debug trace it prints. Each case names an operation as
 * one sign and a target variable, then gives operand 2 and its mode: "P" passes the text as
 * written and "p" reads a variable or a numeric constant. SetUp resets the engine state and the
 * variables before every test, so nothing carries over between tests. Cases inside one test share
 * that state, so each loop sets x again before it runs an operation.
 */
#include "engine/runtime/operations.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "engine/runtime/variables.h"
#include "tralvex/engine_error.h"

#include "support/console_capture.h"

namespace tralvex {
namespace {

using namespace std::string_literals;

// Each test starts from a fresh EngineState with its variables set up again by InitVariables,
// which gives HandledNames its known variable count.
class OperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    State() = EngineState();
    InitVariables();
  }
};

// One writing case: operation name, operand 2 and its mode, and the value of x before and after
// the operation.
struct WriteCase {
  std::string name;
  std::string operand2;
  std::string mode2;
  std::string before;  // value of x before
  std::string after;   // value of x after
};

// In these cases, # and [ read a byte string as a number and 1, 2, 4, 6 and 8 pack a number into
// bytes. # and 4 put the high byte first, so 01 02 gives 1*256+2=258, while [, 6 and 8 put the low
// byte first, so the same bytes read by [ give 2*256+1=513. In the four-byte cases a set top bit
// marks a negative value and the other bits hold its size, so 80 00 00 01 stands for -1. Adding
// 2.5 or 3.5 to 0 rounds halves to the even number, giving 2 and 4.
TEST_F(OperationsTest, WritingOperators) {
  const WriteCase cases[] = {
      {"=x", "hello", "P", "old", "hello"},
      {"&x", "cd", "P", "ab", "abcd"},
      {"@x", "cd", "P", "ab", "cdab"},
      {"]x", "abc", "P", "", "cba"},
      {"#x", "\x01\x02", "P", "", "258"},
      {"[x", "\x01\x02", "P", "", "513"},
      {"#x", "A", "P", "", "65"},
      {"#x", "abc", "P", "old", "old"},
      {"[x", "abcde", "P", "old", "old"},
      {"#x", "\x80\0\0\x01"s, "P", "", "-1"},
      {"#x", "\x7F\xFF\xFF\xFF", "P", "", "2147483647"},
      {"[x", "\x01\0\0\x80"s, "P", "", "-1"},
      {"1x", "65", "p", "", "A"},
      {"1x", "0", "p", "", "\0"s},
      {"2x", "258", "p", "", "\x01\x02"},
      {"2x", "-258", "P", "", "\x01\x02"},
      {"6x", "258", "p", "", "\x02\x01"},
      {"4x", "-1", "P", "", "\x80\0\0\x01"s},
      {"4x", "258", "p", "", "\0\0\x01\x02"s},
      {"8x", "-1", "P", "", "\x01\0\0\x80"s},
      {"+x", "3", "p", "2", "5"},
      {"+x", "3", "p", "", "3"},
      {"+x", "2.5", "p", "0", "2"},
      {"+x", "3.5", "p", "0", "4"},
      {"-x", "3", "p", "2", "-1"},
      {"*x", "3", "p", "2", "6"},
      {"/x", "4", "p", "10", "2.5"},
      {"/x", "3", "p", "1", "0.333333333333333"},
      {"/x", "2", "p", "1e20", "5E+19"},
      {"/x", "0.5", "p", "3", "6"},
      {"\\x", "4", "p", "10", "2"},
      {"\\x", "2", "p", "-7", "-3"},
      {"%x", "2", "p", "-7", "-1"},
      {"^x", "3", "p", "6", "5"},
      {"|x", "3", "p", "6", "7"},
      {":x", "3", "p", "6", "2"},
      {"!x", "0", "p", "6", "-1"},
      {"+x", "1", "p", "2147483647", "2147483648"},
      {"-x", "1", "p", "-2147483648", "-2147483649"},
      {"*x", "100000", "p", "100000", "10000000000"},
      {"~x", "x", "P", "", "x\n"},
      {"~x", "x", "P", "x\n", "x\n"},
      {"~x", "x", "P", "xy\n", "xy\nx\n"},
      {"~x", "a^b", "P", "", "a^^b\n"},
      {"~x", "a\nb", "P", "", "a^\\b\n"},
  };
  // Wrong-length inputs (#x with three bytes, [x with five) leave x unchanged, "old". Sums past
  // the 32-bit range, such as 2147483647+1, keep their full value.
  for (const WriteCase& c : cases) {
    SetVariable("x", c.before);
    // A handled operation returns true. The streamed name and operand show which row failed.
    EXPECT_TRUE(PerformOperation(c.name, c.operand2, c.mode2));
    EXPECT_EQ(GetVariable("x"), c.after) << c.name << " " << c.operand2;
  }
}

// Packs each value into x with 4 and then 8 and reads it back into y with # and [. Every round
// trip must give the same decimal text, including the 32-bit extremes listed.
TEST_F(OperationsTest, PackingRoundTrips) {
  for (const std::string value : {"0", "1", "-1", "65535", "-65536", "2147483647", "-2147483647"}) {
    PerformOperation("4x", value, "P");
    PerformOperation("#y", "x", "p");
    EXPECT_EQ(GetVariable("y"), value);
    PerformOperation("8x", value, "P");
    PerformOperation("[y", "x", "p");
    EXPECT_EQ(GetVariable("y"), value);
  }
}

// One comparison case: the skip mode the comparison must leave and the value of x, which must stay
// unchanged.
struct SkipCase {
  std::string name;
  std::string operand2;
  std::string before;
  std::string skip;
};

// Skip mode "1" means the test held and "2" means it failed. { looks for a whole line of a set and
// is case-sensitive, while } ignores case. ? compares text exactly, and > and < compare the stored
// value with operand 2, so 5 > 3 gives "1" and 5 > 5 gives "2".
TEST_F(OperationsTest, ComparisonsSetTheSkipMode) {
  const SkipCase cases[] = {
      {"{x", "x", "x\ny\n", "1"},      {"{x", "X", "x\ny\n", "2"},   {"}x", "X", "x\ny\n", "1"},
      {"{x", "y", "xy\n", "2"},        {"{x", "a^b", "a^^b\n", "1"}, {"{x", "", "", "2"},
      {"?x", "vb", "vb", "1"},         {"?x", "VB", "vb", "2"},      {">x", "3", "5", "1"},
      {">x", "5", "5", "2"},           {"<x", "6", "5", "1"},        {"<x", "5", "5", "2"},
  };
  for (const SkipCase& c : cases) {
    SetVariable("x", c.before);
    // Cleared before each case so the value checked can only come from this comparison.
    State().queue.skipMode.clear();
    EXPECT_TRUE(PerformOperation(c.name, c.operand2, "P"));
    EXPECT_EQ(State().queue.skipMode, c.skip) << c.name << " " << c.operand2;
    EXPECT_EQ(GetVariable("x"), c.before);
  }
}

// Adding "x" twice keeps a single line. The case-blind } still finds "X" in the set.
TEST_F(OperationsTest, SetAddThenTest) {
  PerformOperation("~s", "x", "P");
  PerformOperation("~s", "x", "P");
  EXPECT_EQ(GetVariable("s"), "x\n");
  PerformOperation("{s", "x", "P");
  EXPECT_EQ(State().queue.skipMode, "1");
  PerformOperation("}s", "X", "P");
  EXPECT_EQ(State().queue.skipMode, "1");
}

// With mode p, an empty operand reads the token variable, and a name such as 1a that starts with a
// digit is taken as a constant even though a variable of that name exists. "-5" in mode p yields
// the empty string, while modes P and V keep the text as written.
TEST_F(OperationsTest, OperandRules) {
  SetVariable("token", "tok");
  SetVariable("count", "42");
  SetVariable("1a", "variable");
  SetVariable("vb", "vb-value");
  struct Case {
    std::string operand2;
    std::string mode2;
    std::string value;
  } cases[] = {
      {"", "p", "tok"},   {"count", "p", "42"}, {"1a", "p", "1a"}, {"count", "P", "count"},
      {"", "P", ""},      {"count", "V", "count"}, {"-5", "p", ""}, {"-5", "P", "-5"},
  };
  for (const Case& c : cases) {
    PerformOperation("=x", c.operand2, c.mode2);
    EXPECT_EQ(GetVariable("x"), c.value) << c.operand2 << " " << c.mode2;
  }
  // An operation sign with no variable name writes to the token variable.
  PerformOperation("=", "q", "P");
  EXPECT_EQ(GetVariable("token"), "q");
  SetVariable("lang", "vb");
  PerformOperation("?lang", "vb", "P");
  EXPECT_EQ(State().queue.skipMode, "1");
  // In mode p the operand vb is read as a variable, so "vb-value" is compared with "vb" and the
  // test fails with "2".
  PerformOperation("?lang", "vb", "p");
  EXPECT_EQ(State().queue.skipMode, "2");
}

// An empty name counts as handled. The names in the loop, including the unused digits 0, 3, 5, 7
// and 9 and the signs $ and ., are refused. Before and after the loop the count stays at 40, so a
// refused name creates no variable.
TEST_F(OperationsTest, HandledNames) {
  EXPECT_TRUE(PerformOperation("", "x", "P"));
  EXPECT_EQ(VariableCount(), 40);
  for (const char* name : {"debug", "hello", "INCLfile", "a", "0x", "3x", "5x", "7x", "9x", "$x", ".x", ""}) {
    if (*name == '\0') continue;
    EXPECT_FALSE(PerformOperation(name, "1", "P")) << name;
  }
  EXPECT_EQ(VariableCount(), 40);
}

// Every failure is thrown as EngineError number 2048. The description starts with the underlying
// error number and, for the arithmetic and packing faults, ends with the diagnostic status line.
// An operand that is not a number gets a separate message that says where operand 2 came from.
// Byte values beyond the pack width (256 for 1x, 70000 for 2x) give error 5.
TEST_F(OperationsTest, FailureMessages) {
  SetVariable("abc", "zz");
  SetVariable("bad", "text");
  State().diag.statusLine = "status here";
  struct Case {
    std::string name;
    std::string operand2;
    std::string mode2;
    std::string message;
  } cases[] = {
      {"+x", "abc", "P",
       " In operation: \"+x\",\r\n Operand 2: abc\r\n has value: abc\r\n which is not a long or double number.\r\n"
       "Operand 2 came from the (unescaped)string.\r\n"},
      {"+x", "abc", "p",
       " In operation: \"+x\",\r\n Operand 2: abc\r\n has value: zz\r\n which is not a long or double number.\r\n"
       "Operand 2 is a variable or numeric constant.\r\n"},
      {"+bad", "1", "p",
       " In operation: +bad,\r\n Operand 1: bad\r\n has value: text\r\n which is not a long or double number."},
      {"/x", "0", "p",
       "11 Division by zero\r\nIn Operation: \"/x\"\r\nOperand 1 `x` Operand 2=`0`\r\n"
       "Location in procedure: status here\r\n"},
      {"%x", "0", "p",
       "11 Division by zero\r\nIn Operation: \"%x\"\r\nOperand 1 `x` Operand 2=`0`\r\n"
       "Location in procedure: status here\r\n"},
      {"1x", "256", "p",
       "5 Invalid procedure call or argument\r\nIn Operation: \"1x\"\r\nOperand 1 `x` Operand 2=`256`\r\n"
       "Location in procedure: status here\r\n"},
      {"2x", "70000", "p",
       "5 Invalid procedure call or argument\r\nIn Operation: \"2x\"\r\nOperand 1 `x` Operand 2=`70000`\r\n"
       "Location in procedure: status here\r\n"},
      {"+x", "3000000000", "p",
       "6 Overflow\r\nIn Operation: \"+x\"\r\nOperand 1 `x` Operand 2=`3000000000`\r\n"
       "Location in procedure: status here\r\n"},
  };
  for (const Case& c : cases) {
    SetVariable("x", "7");
    try {
      PerformOperation(c.name, c.operand2, c.mode2);
      ADD_FAILURE() << c.name << " did not fail";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), 2048) << c.name;
      EXPECT_EQ(e.description(), c.message) << c.name;
    }
    // A failed operation must leave both its target and any variable it read unchanged.
    EXPECT_EQ(GetVariable("x"), "7") << c.name;
    EXPECT_EQ(GetVariable("bad"), "text");
  }
  // The saved number matches the last case in the loop, the overflow (6).
  EXPECT_EQ(State().diag.savedNumber, 6);
}

// Captures the console.
using Console = test_support::ConsoleCapture;

// All three operations run with program debug on, but the expected text holds only the line for
// +n, so neither the comparison nor the packing adds to it.
TEST_F(OperationsTest, ProgramDebugTracesWritingOperators) {
  Console console;
  State().output.console = &console;
  State().output.desktopMode = true;
  State().flags.programDebug = true;
  State().flags.debug = true;
  PerformOperation("+n", "5", "p");
  PerformOperation("?n", "5", "p");
  PerformOperation("2n", "5", "p");
  EXPECT_EQ(console.text, "\r\n\t\t\t. " + std::string(2, ' ') + "n=5");
  // Cleared because the local console is destroyed when the test returns, while State() lives on.
  State().output.console = nullptr;
}

}  // namespace
}  // namespace tralvex
