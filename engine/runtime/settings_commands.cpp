/*
 * Applies the setting words a schema issues. RunSettingsCommand tries the fixed words first, then
 * the Boolean, upper-cased text and alphabet tables, then the run-control words, and passes any
 * other word to the file commands, returning their answer. Every branch that writes a setting ends
 * by incrementing the settings generation. Run-control and file commands return before that
 * increment. IsSettingsCommand checks the same fixed words and tables.
 */
#include "engine/runtime/settings_commands.h"

#include <optional>
#include <string_view>

#include "common/letter_case.h"
#include "engine/base/engine_state.h"
#include "engine/base/output.h"
#include "engine/runtime/file_commands.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/help_text.h"

namespace tralvex {
namespace {

// Pairs a schema word with a pointer to member, so one entry serves both the look-up and the
// assignment through s.*member.
struct BoolKey {
  std::string_view key;
  bool Settings::*member;
};

// The Boolean settings, keyed by the words schemas use (misspellings included).
constexpr BoolKey kBoolSettings[] = {
    {"save_file_mode", &Settings::save_file_mode},
    {"block_html_encoding", &Settings::block_html_encoding},
    {"separators_are_global", &Settings::separators_are_global},
    {"no_change_outside_result", &Settings::no_change_outside_result},
    {"native_separators", &Settings::native_separators},
    {"skip_project", &Settings::skip_project},
    {"recognize_numbers", &Settings::recognize_numbers},
    {"word_case_sensetive", &Settings::word_case_sensetive},
    {"allow_orphan_states", &Settings::allow_orphan_states},
    {"keyword_case_sensetive", &Settings::keyword_case_sensetive},
    {"make_indent_at_each_state", &Settings::make_indent_at_each_state},
    {"separator_case_sensetive", &Settings::separator_case_sensetive},
    {"each_char_is_separator", &Settings::each_char_is_separator},
    {"tz_strip_qmarks", &Settings::tz_strip_qmarks},
    {"output_text_to_console", &Settings::output_text_to_console},
    {"recongnize_strings", &Settings::recongnize_strings},
    {"recognize_vb_strings", &Settings::recognize_vb_strings},
};

struct TextKey {
  std::string_view key;
  std::string Settings::*member;
};

// Tokenizer letter codes, stored upper-cased.
constexpr TextKey kUpperCasedSettings[] = {
    {"tz_word_case", &Settings::tz_word_case},       {"tz_separator_case", &Settings::tz_separator_case},
    {"tz_keyword_case", &Settings::tz_keyword_case}, {"tz_string_case", &Settings::tz_string_case},
    {"tz_id_case", &Settings::tz_id_case},           {"tz_conv_str", &Settings::tz_conv_str},
};

struct AlphabetKey {
  std::string_view key;
  std::string Alphabet::*member;
};

// The parameter of these keys is stored exactly as given, not upper-cased.
constexpr AlphabetKey kAlphabetKeys[] = {
    {"SALPH_StateEsc", &Alphabet::StateEsc},     {"SALPH_ShiftUp", &Alphabet::ShiftUp},
    {"SALPH_ShiftDown", &Alphabet::ShiftDown},   {"SALPH_Event", &Alphabet::Event},
    {"SALPH_Late_Event", &Alphabet::LateEvent},  {"SALPH_Immidiate", &Alphabet::Immidiate},
    {"SALPH_Action", &Alphabet::Action},         {"SALPH_Comment", &Alphabet::Comment},
    {"ALPH_Variable", &Alphabet::Variable},      {"ALPH_EscInText", &Alphabet::EscInText},
    {"ALPH_TextStringEsc", &Alphabet::TextStringEsc},
};

// One column of the percept table; output_text_to_console may be left as it is.
struct Preset {
  std::string_view name;
  bool nativeSeparators;
  bool separatorsAreGlobal;
  bool recognizeNumbers;
  bool caseSensitive;  // words, keywords and separators alike
  std::string_view outputCase;
  std::optional<bool> outputTextToConsole;
  bool strings;  // recongnize_strings and recognize_vb_strings
  std::string_view tokenCase;
  std::string_view convStr;
};

// For example, VBSCRIPT turns case sensitivity off, recognises numbers and both string kinds, sets
// the four tokenizer cases to "L" and tz_conv_str to "P", and its empty outputCase clears
// output_case.
constexpr Preset kPresets[] = {
    {"VBSCRIPT", true, true, true, false, "", std::nullopt, true, "L", "P"},
    {"GENERIC", true, true, false, true, "N", true, false, "", ""},
    {"HTML", false, false, false, true, "N", std::nullopt, false, "", ""},
};

void SettingsChanged() { ++State().settings.generation; }

// Linear scan that returns the first entry whose key equals the word, or null. The return type is
// the table's own entry pointer, so each table keeps its member-pointer type.
template <typename Table>
auto Find(const Table& table, const std::string& word) -> decltype(&table[0]) {
  for (const auto& entry : table)
    if (entry.key == word) return &entry;
  return nullptr;
}

// Commands that act on the run rather than on a setting.
bool RunControlCommand(const std::string& word, bool value) {
  // `value` is the parsed parameter. Only suspend, debug, ddebug and pdebug use it. Returning
  // false sends the word on to the file commands.
  RunFlags& flags = State().flags;
  if (word == "clear_global_queue") ClearQueue(State().queue);
  else if (word == "restart_project") flags.restart = true;
  else if (word == "suspend") flags.suspended = value;
  else if (word == "debug") flags.debug = value;
  else if (word == "ddebug") {
    // A true value also turns plain debug on; false leaves debug as it was.
    flags.detailedDebug = value;
    if (value) flags.debug = true;
  } else if (word == "pdebug") {
    flags.programDebug = value;
    if (value) flags.debug = true;
  } else if (word == "end" || word == "end_text") {
    flags.endOfText = true;
  } else if (word == "stop") {
    // stop also ends the text, so both flags are set together.
    flags.stop = true;
    flags.endOfText = true;
  } else if (word == "help" || word == "?") {
    PrintRunTimeHelp();
  } else {
    return false;
  }
  return true;
}

}  // namespace

// These fixed words mirror the branches of RunSettingsCommand and RunControlCommand.
bool IsSettingsCommand(const std::string& word) {
  static constexpr std::string_view kWords[] = {
      "output_case", "indent", "tokens_case_sensetive", "percept", "clear_global_queue", "restart_project", "suspend",
      "debug", "ddebug", "pdebug", "end", "end_text", "stop", "help", "?"};
  for (const std::string_view known : kWords)
    if (word == known) return true;
  return Find(kBoolSettings, word) != nullptr || Find(kUpperCasedSettings, word) != nullptr ||
         Find(kAlphabetKeys, word) != nullptr || IsFileCommand(word);
}

bool BooleanParameter(const std::string& parameter) {
  // An empty parameter counts as true, so a bare "debug" turns debugging on.
  if (parameter.empty()) return true;
  const char c = parameter[0];
  // Only the first character decides: "Yes", "true" and "1" give true, while "no", "0" and "False"
  // give false.
  return c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == '1';
}

void ApplyPercept(const std::string& name) {
  // The name is compared upper-cased, so "html" selects HTML. An unknown name changes nothing.
  const std::string upper = UpperCase(name);
  for (const Preset& p : kPresets) {
    if (p.name != upper) continue;
    Settings& s = State().settings;
    // Every preset also resets these settings: no_change_outside_result on, indent-at-each-state,
    // each-char separators and qmark stripping off, and tz_string_case cleared.
    s.no_change_outside_result = true;
    s.native_separators = p.nativeSeparators;
    s.separators_are_global = p.separatorsAreGlobal;
    s.recognize_numbers = p.recognizeNumbers;
    s.word_case_sensetive = s.keyword_case_sensetive = s.separator_case_sensetive = p.caseSensitive;
    s.make_indent_at_each_state = false;
    s.each_char_is_separator = false;
    s.output_case = p.outputCase;
    if (p.outputTextToConsole) s.output_text_to_console = *p.outputTextToConsole;
    s.recongnize_strings = s.recognize_vb_strings = p.strings;
    s.tz_strip_qmarks = false;
    // GENERIC and HTML carry an empty tokenCase, which clears all four tokenizer cases.
    s.tz_word_case = s.tz_separator_case = s.tz_id_case = s.tz_keyword_case = p.tokenCase;
    s.tz_string_case.clear();
    s.tz_conv_str = p.convStr;
    SettingsChanged();
    return;
  }
}

// Returns true when the word was handled here; otherwise returns whatever RunFileCommand answers.
bool RunSettingsCommand(const std::string& word, const std::string& parameter, const std::string& mode) {
  Settings& s = State().settings;
  if (word == "output_case") {
    s.output_case = UpperCase(parameter);
  } else if (word == "indent") {
    s.indent = parameter;
    // The debug echo brackets the constant between markers, so leading or trailing spaces stay
    // visible.
    if (State().flags.debug) WriteLine("INDENT CONSTANT=" + parameter + "<END OF INDENT CONSTANT>");
  } else if (word == "tokens_case_sensetive") {
    s.word_case_sensetive = s.keyword_case_sensetive = s.separator_case_sensetive = BooleanParameter(parameter);
  } else if (word == "percept") {
    ApplyPercept(parameter);
  } else if (const BoolKey* b = Find(kBoolSettings, word)) {
    s.*(b->member) = BooleanParameter(parameter);
  } else if (const TextKey* t = Find(kUpperCasedSettings, word)) {
    s.*(t->member) = UpperCase(parameter);
  } else if (const AlphabetKey* a = Find(kAlphabetKeys, word)) {
    State().alphabet.*(a->member) = parameter;
  } else if (RunControlCommand(word, BooleanParameter(parameter))) {
    return true;
  } else {
    return RunFileCommand(word, parameter, mode);
  }
  // Reached by every settings branch, including percept with an unknown name.
  SettingsChanged();
  return true;
}

}  // namespace tralvex
