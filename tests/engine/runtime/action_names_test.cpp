#include "engine/runtime/action_names.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_state.h"
#include "support/console_capture.h"
#include "tralvex/converter_engine.h"

namespace tralvex {
namespace {

// Runs one action on the text "x" and tells whether the run failed because
// the interpreter does not know it.
bool RunFailsAsUnknown(const std::string& action, const std::string& words) {
  ConverterEngine engine;
  test_support::ConsoleCapture console;
  engine.give_write_method(&console, "D");
  engine.Go("", "\\\\\n-r  x.w  " + action + "\n    .eot  .end\n", "N", "N");
  engine.Go("", "x", "N", "N");
  return console.text.find(words) != std::string::npos;
}

// The check and the interpreter agree on every action type.
TEST(ActionNames, KnownActionTypesAreTheOnesTheInterpreterRuns) {
  const struct {
    const char* type;
    bool known;
  } cases[] = {{"n", true},    {"&", true},   {"I", true},  {"&&", true}, {"~", true},    {"i", true},
               {"end", true},  {"stop", true}, {"char", true}, {"str2", true}, {"Ux", true},
               {"=v", true},   {"0", true},   {"%dd", true}, {"zz", false}, {"ends", false}, {"Q", false},
               {"9", false},   {"strx", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsKnownActionType(c.type), c.known) << c.type;
    EXPECT_EQ(RunFailsAsUnknown(std::string(".") + c.type, UnknownActionTypeText(c.type)), !c.known) << c.type;
  }
  // Known, but run alone on every token they would read the same token for ever.
  for (const char* type : {"<", "compile_schema", "compile_project", "p", "+", "-", "*", "1", "Lx", "Tx", "~x", "Ix", "&x"})
    EXPECT_TRUE(IsKnownActionType(type)) << type;
}

TEST(ActionNames, KnownCommandNamesAreTheOnesANamedOperationRuns) {
  const struct {
    const char* name;
    bool known;
  } cases[] = {{"=v", true},       {"+n", true},        {"percept", true}, {"indent", true},
               {"hello", true},    {"tz_word_case", true}, {"end", true},  {"nosuch", false},
               {"Percept", false}, {"hallo", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsKnownCommandName(c.name), c.known) << c.name;
    EXPECT_EQ(RunFailsAsUnknown(std::string("..") + c.name + ".1", UnknownCommandText(c.name)), !c.known) << c.name;
  }
  for (const char* name : {"", "INCL", "save$x", "ROPEN$v", "close", "allow_orphan_states", "SALPH_Event", "?"})
    EXPECT_TRUE(IsKnownCommandName(name)) << name;
}

}  // namespace
}  // namespace tralvex
