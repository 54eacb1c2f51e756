/*
 * Runs settings and control commands through RunSettingsCommand, with operand mode "p", and checks
 * the setting or flag each one changes. It also tests BooleanParameter, which turns a parameter
 * into true or false, and the help listing written to the console. Command words must match
 * exactly, while preset names match in any case. Each change to a setting or to the alphabet
 * raises the settings generation. The fixture gives every test a fresh store and a console that
 * records.
 */
#include "engine/runtime/settings_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_state.h"

#include "support/console_capture.h"

namespace tralvex {
namespace {

class SettingsCommandsTest : public test_support::FreshStoreTest {
 protected:
  // Returns whether the word was a known command.
  static bool Run(const std::string& word, const std::string& parameter = "") {
    return RunSettingsCommand(word, parameter, "p");
  }
};

// A parameter counts as true when it is empty or starts with t, T, y, Y or 1, so "tomorrow" and
// "1abc" pass. A leading space or any other first character, as in " true" and "2", gives false.
TEST_F(SettingsCommandsTest, BooleanRule) {
  for (const char* p : {"", "true", "T", "yes", "Y", "y", "1", "1abc", "tomorrow"})
    EXPECT_TRUE(BooleanParameter(p)) << p;
  for (const char* p : {"no", "0", "false", "F", "x", " true", "2"}) EXPECT_FALSE(BooleanParameter(p)) << p;
}

TEST_F(SettingsCommandsTest, DebugFollowsTheBooleanRule) {
  struct Case {
    std::string parameter;
    bool debug;
  } cases[] = {{"", true}, {"no", false}, {"yes", true}, {"0", false}, {"1", true}, {"false", false}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Run("debug", c.parameter));
    EXPECT_EQ(State().flags.debug, c.debug) << c.parameter;
  }
}

// Words must match exactly: a different case, a trailing space or an empty word is refused. debug
// stays false, so refused words change nothing.
TEST_F(SettingsCommandsTest, UnknownWordsAreNotHandled) {
  for (const char* word : {"DEBUG", "Debug", "debug ", "Percept", "unknown", "hello", "help_me", ""})
    EXPECT_FALSE(Run(word, "x")) << word;
  EXPECT_FALSE(State().flags.debug);
}

TEST_F(SettingsCommandsTest, BooleanSettings) {
  Settings& s = State().settings;
  struct Case {
    std::string key;
    bool* field;
  } cases[] = {
      {"save_file_mode", &s.save_file_mode},
      {"block_html_encoding", &s.block_html_encoding},
      {"separators_are_global", &s.separators_are_global},
      {"no_change_outside_result", &s.no_change_outside_result},
      {"native_separators", &s.native_separators},
      {"skip_project", &s.skip_project},
      {"recognize_numbers", &s.recognize_numbers},
      {"word_case_sensetive", &s.word_case_sensetive},
      {"allow_orphan_states", &s.allow_orphan_states},
      {"keyword_case_sensetive", &s.keyword_case_sensetive},
      {"make_indent_at_each_state", &s.make_indent_at_each_state},
      {"separator_case_sensetive", &s.separator_case_sensetive},
      {"each_char_is_separator", &s.each_char_is_separator},
      {"tz_strip_qmarks", &s.tz_strip_qmarks},
      {"output_text_to_console", &s.output_text_to_console},
      {"recongnize_strings", &s.recongnize_strings},
      {"recognize_vb_strings", &s.recognize_vb_strings},
  };
  // Sets each key off and then on. Every change must raise the settings generation.
  for (const Case& c : cases) {
    const auto generation = s.generation;
    EXPECT_TRUE(Run(c.key, "no"));
    EXPECT_FALSE(*c.field) << c.key;
    EXPECT_GT(s.generation, generation) << c.key;
    EXPECT_TRUE(Run(c.key, "Yes"));
    EXPECT_TRUE(*c.field) << c.key;
  }
}

TEST_F(SettingsCommandsTest, TextSettingsAndAlphabet) {
  // Case codes are stored upper-cased, so "u" becomes "U" and "upper" becomes "UPPER". indent and
  // the alphabet signs are stored as written, and alphabet changes raise the settings generation
  // too.
  const EngineState& st = State();
  struct Case {
    std::string key;
    std::string parameter;
    const std::string* field;
    std::string stored;
  } cases[] = {
      {"tz_word_case", "u", &st.settings.tz_word_case, "U"},
      {"tz_separator_case", "l", &st.settings.tz_separator_case, "L"},
      {"tz_keyword_case", "upper", &st.settings.tz_keyword_case, "UPPER"},
      {"tz_string_case", "l", &st.settings.tz_string_case, "L"},
      {"tz_id_case", "u", &st.settings.tz_id_case, "U"},
      {"tz_conv_str", "p", &st.settings.tz_conv_str, "P"},
      {"output_case", "n", &st.settings.output_case, "N"},
      {"indent", "\t- ", &st.settings.indent, "\t- "},
      {"SALPH_StateEsc", "#", &st.alphabet.StateEsc, "#"},
      {"SALPH_ShiftUp", "}", &st.alphabet.ShiftUp, "}"},
      {"SALPH_ShiftDown", "{", &st.alphabet.ShiftDown, "{"},
      {"SALPH_Event", "!", &st.alphabet.Event, "!"},
      {"SALPH_Late_Event", "^", &st.alphabet.LateEvent, "^"},
      {"SALPH_Immidiate", "!!", &st.alphabet.Immidiate, "!!"},
      {"SALPH_Action", ";", &st.alphabet.Action, ";"},
      {"SALPH_Comment", "#", &st.alphabet.Comment, "#"},
      {"ALPH_Variable", "%", &st.alphabet.Variable, "%"},
      {"ALPH_EscInText", "~", &st.alphabet.EscInText, "~"},
      {"ALPH_TextStringEsc", "'", &st.alphabet.TextStringEsc, "'"},
  };
  for (const Case& c : cases) {
    const auto generation = st.settings.generation;
    EXPECT_TRUE(Run(c.key, c.parameter));
    EXPECT_EQ(*c.field, c.stored) << c.key;
    EXPECT_GT(st.settings.generation, generation) << c.key;
  }
  EXPECT_FALSE(Run("SALPH_ClusterSeparator", ","));  // fixed, not a key
  EXPECT_EQ(console.text, "");  // indent writes its line only while debugging
}

TEST_F(SettingsCommandsTest, IndentEchoesWhileDebugging) {
  State().flags.debug = true;
  EXPECT_TRUE(Run("indent", "--"));
  EXPECT_EQ(console.text, "INDENT CONSTANT=--<END OF INDENT CONSTANT>\r\n");
}

// One command sets the word, keyword and separator case switches together. An empty parameter
// counts as yes.
TEST_F(SettingsCommandsTest, TokensCaseSensetive) {
  const Settings& s = State().settings;
  EXPECT_TRUE(Run("tokens_case_sensetive", "no"));
  EXPECT_FALSE(s.word_case_sensetive || s.keyword_case_sensetive || s.separator_case_sensetive);
  EXPECT_TRUE(Run("tokens_case_sensetive", ""));
  EXPECT_TRUE(s.word_case_sensetive && s.keyword_case_sensetive && s.separator_case_sensetive);
}

// Preset names match in any case. vbscript leaves output_text_to_console as it was and empties
// tz_string_case. An unknown preset still returns true but leaves the fields checked here
// unchanged.
TEST_F(SettingsCommandsTest, PerceptPresets) {
  Settings& s = State().settings;
  s.output_text_to_console = false;
  s.tz_string_case = "U";
  EXPECT_TRUE(Run("percept", "vbscript"));
  EXPECT_TRUE(s.no_change_outside_result && s.native_separators && s.separators_are_global && s.recognize_numbers);
  EXPECT_FALSE(s.word_case_sensetive || s.keyword_case_sensetive || s.separator_case_sensetive);
  EXPECT_FALSE(s.make_indent_at_each_state || s.each_char_is_separator || s.tz_strip_qmarks);
  EXPECT_EQ(s.output_case, "");
  EXPECT_FALSE(s.output_text_to_console);  // left as it was
  EXPECT_TRUE(s.recongnize_strings && s.recognize_vb_strings);
  for (const std::string* code : {&s.tz_word_case, &s.tz_separator_case, &s.tz_id_case, &s.tz_keyword_case})
    EXPECT_EQ(*code, "L");
  EXPECT_EQ(s.tz_string_case, "");
  EXPECT_EQ(s.tz_conv_str, "P");

  const Settings before = s;
  EXPECT_TRUE(Run("percept", "nonsense"));
  EXPECT_EQ(s.tz_conv_str, before.tz_conv_str);
  EXPECT_EQ(s.recognize_numbers, before.recognize_numbers);
  EXPECT_EQ(s.output_case, before.output_case);

  EXPECT_TRUE(Run("percept", "Html"));
  EXPECT_FALSE(s.native_separators || s.separators_are_global || s.recognize_numbers || s.recongnize_strings);
  EXPECT_TRUE(s.word_case_sensetive && s.keyword_case_sensetive && s.separator_case_sensetive);
  EXPECT_EQ(s.output_case, "N");
  EXPECT_EQ(s.tz_word_case, "");
  EXPECT_EQ(s.tz_conv_str, "");
  EXPECT_FALSE(s.output_text_to_console);

  // Unlike vbscript, Generic turns output_text_to_console on and turns number and VB-string
  // recognition off.
  EXPECT_TRUE(Run("percept", "GENERIC"));
  EXPECT_TRUE(s.native_separators && s.separators_are_global && s.output_text_to_console);
  EXPECT_FALSE(s.recognize_numbers || s.recognize_vb_strings);
}

// ddebug false clears detailed debug but leaves an existing debug flag on. ddebug yes and pdebug
// also switch debug on.
TEST_F(SettingsCommandsTest, RunControlCommands) {
  RunFlags& f = State().flags;
  EXPECT_TRUE(Run("ddebug", "false"));
  EXPECT_FALSE(f.detailedDebug || f.debug);
  f.debug = true;
  EXPECT_TRUE(Run("ddebug", "false"));
  EXPECT_TRUE(f.debug);
  f.debug = false;
  EXPECT_TRUE(Run("ddebug", "yes"));
  EXPECT_TRUE(f.detailedDebug && f.debug);
  f.debug = false;
  EXPECT_TRUE(Run("pdebug", "1"));
  EXPECT_TRUE(f.programDebug && f.debug);
  EXPECT_TRUE(Run("suspend", "yes"));
  EXPECT_TRUE(f.suspended);
  EXPECT_TRUE(Run("suspend", "no"));
  EXPECT_FALSE(f.suspended);
  EXPECT_TRUE(Run("restart_project"));
  EXPECT_TRUE(f.restart);
  // end and end_text end the text whatever their parameter, but only stop also sets the stop flag.
  for (const char* word : {"end", "end_text"}) {
    f.endOfText = false;
    EXPECT_TRUE(Run(word, "no"));
    EXPECT_TRUE(f.endOfText) << word;
  }
  EXPECT_FALSE(f.stop);
  f.endOfText = false;
  EXPECT_TRUE(Run("stop"));
  EXPECT_TRUE(f.stop && f.endOfText);

  // Clearing the global queue drops its entries and empties the skip mode as well.
  State().queue.entries.resize(3);
  State().queue.skipMode = "1";
  EXPECT_TRUE(Run("clear_global_queue"));
  EXPECT_TRUE(State().queue.entries.empty());
  EXPECT_EQ(State().queue.skipMode, "");
}

// Splits on CRLF and keeps only the lines that end with one, so any text after the last CRLF is
// dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  return lines;
}

TEST_F(SettingsCommandsTest, HelpText) {
  // debug and indent are set first so the listing shows their current values: debug.True and the
  // indent between its marker texts.
  State().flags.debug = true;
  State().settings.indent = "  ";
  EXPECT_TRUE(Run("help"));
  const std::vector<std::string> lines = Lines(console.text);
  // The listing is 60 lines. Only its first 21 and last 22 are compared.
  ASSERT_EQ(lines.size(), 60u);
  const std::vector<std::string> head = {
      "",
      "",
      "HELP. RUN-TIME AND COMPILE-TIME COMMANDS AND COMPILER CURRENT VALUES.",
      "",
      "help or ?  - sets help; no parameters; ",
      "",
      "Commands can have a parameter.",
      "\".\" separates command and parameter.",
      "",
      "suspend.False",
      "debug.True",
      "ddebug.False  - sets \"detailed debug\" and \"debug\";",
      "pdebug.False  - sets program debug;",
      "save_file_mode.False",
      "block_html_encoding.False",
      "clear_global_queue.",
      "recongnize_strings.False",
      "recognize_vb_strings.False",
      "output_case.N",
      "indent - sets indent; current value=  <END OF INDENT CONSTANT>",
      "separators_are_global.True",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 21), head);
  const std::vector<std::string> tail = {
      "output_text_to_console.True",
      "",
      "Input-only:",
      "percept. input your value: VBScript or Generic.",
      "tokens_case_sensetive input your value: Yes or No; Yes recognizes case for words, separators, and keywords;",
      "",
      "To partially change schema-alphabet:",
      "SALPH_StateEsc.=",
      "SALPH_ShiftUp.>",
      "SALPH_ShiftDown.<",
      "SALPH_Event.+",
      "SALPH_Late_Event.*",
      "SALPH_Immidiate.|",
      "SALPH_Action.:",
      "SALPH_Comment.'",
      "SALPH_ClusterSeparator..",
      "ALPH_Variable.$",
      "ALPH_EscInText.\\",
      "ALPH_TextStringEsc.\"",
      "END OF HELP",
      "===========",
      "",
  };
  EXPECT_EQ(std::vector<std::string>(lines.end() - 22, lines.end()), tail);

  console.text.clear();
  EXPECT_TRUE(Run("ALPH_Variable", "%"));
  // "?" lists the help as well, and the listing shows the alphabet as it is now, here the new
  // variable sign.
  EXPECT_TRUE(Run("?"));
  EXPECT_NE(console.text.find("\r\nALPH_Variable.%\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tralvex
