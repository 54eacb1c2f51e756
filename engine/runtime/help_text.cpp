// The run-time help: every command with the current value of its setting.

#include "engine/runtime/help_text.h"

#include <string>

#include "engine/base/engine_state.h"
#include "engine/base/output.h"

namespace tralvex {
namespace {

// The cluster separator as a one-character string, put between every key and its value.
const std::string kSeparator(1, Alphabet::kClusterSeparator);

// Boolean settings print as the words True and False.
std::string Shown(bool value) { return value ? "True" : "False"; }

// One help line: the key, the separator and the value, with no spaces added.
void Entry(const std::string& key, const std::string& value) { WriteLine(key + kSeparator + value); }
void Entry(const std::string& key, bool value) { Entry(key, Shown(value)); }

}  // namespace

// Only reads the settings, run flags and alphabet from the engine state, and writes them in a
// fixed order with WriteLine.
void PrintRunTimeHelp() {
  const EngineState& state = State();
  const Settings& s = state.settings;
  const RunFlags& f = state.flags;
  const Alphabet& a = state.alphabet;

  WriteLine("\r\n\r\nHELP. RUN-TIME AND COMPILE-TIME COMMANDS AND COMPILER CURRENT VALUES.");
  WriteLine("");
  WriteLine("help or ?  - sets help; no parameters; ");
  WriteLine("");
  WriteLine("Commands can have a parameter.");
  WriteLine("\"" + kSeparator + "\" separates command and parameter.");
  WriteLine("");
  Entry("suspend", f.suspended);
  Entry("debug", f.debug);
  // The ddebug and pdebug lines are written by hand so that an explanation can follow the value.
  WriteLine("ddebug" + kSeparator + Shown(f.detailedDebug) + "  - sets \"detailed debug\" and \"debug\";");
  WriteLine("pdebug" + kSeparator + Shown(f.programDebug) + "  - sets program debug;");
  Entry("save_file_mode", s.save_file_mode);
  Entry("block_html_encoding", s.block_html_encoding);
  // This command has no setting behind it, so only the key and separator are printed.
  WriteLine("clear_global_queue" + kSeparator);
  Entry("recongnize_strings", s.recongnize_strings);
  Entry("recognize_vb_strings", s.recognize_vb_strings);
  Entry("output_case", s.output_case);
  // The indent is printed between fixed text and an end marker, so an indent made only of spaces
  // or tabs can still be seen.
  WriteLine("indent - sets indent; current value=" + s.indent + "<END OF INDENT CONSTANT>");
  Entry("separators_are_global", s.separators_are_global);
  Entry("skip_project", s.skip_project);
  Entry("native_separators", s.native_separators);
  Entry("no_change_outside_result", s.no_change_outside_result);
  Entry("recognize_numbers", s.recognize_numbers);
  Entry("word_case_sensetive", s.word_case_sensetive);
  Entry("allow_orphan_states", s.allow_orphan_states);
  Entry("keyword_case_sensetive", s.keyword_case_sensetive);
  Entry("make_indent_at_each_state", s.make_indent_at_each_state);
  Entry("separator_case_sensetive", s.separator_case_sensetive);
  Entry("each_char_is_separator", s.each_char_is_separator);
  Entry("tz_strip_qmarks", s.tz_strip_qmarks);
  Entry("tz_conv_str", s.tz_conv_str);
  Entry("tz_word_case", s.tz_word_case);
  Entry("tz_separator_case", s.tz_separator_case);
  Entry("tz_id_case", s.tz_id_case);
  Entry("tz_keyword_case", s.tz_keyword_case);
  Entry("tz_string_case", s.tz_string_case);
  Entry("output_text_to_console", s.output_text_to_console);
  WriteLine("");
  WriteLine("Input-only:");
  // These two input-only entries show no current value, only the values they accept.
  WriteLine("percept" + kSeparator + " input your value: VBScript or Generic.");
  WriteLine(
      "tokens_case_sensetive input your value: Yes or No; Yes recognizes case for words, separators, and keywords;");
  WriteLine("");
  WriteLine("To partially change schema-alphabet:");
  Entry("SALPH_StateEsc", a.StateEsc);
  Entry("SALPH_ShiftUp", a.ShiftUp);
  Entry("SALPH_ShiftDown", a.ShiftDown);
  Entry("SALPH_Event", a.Event);
  Entry("SALPH_Late_Event", a.LateEvent);
  Entry("SALPH_Immidiate", a.Immidiate);
  Entry("SALPH_Action", a.Action);
  Entry("SALPH_Comment", a.Comment);
  // The separator entry shows the constant kSeparator, not a field of the alphabet object.
  Entry("SALPH_ClusterSeparator", kSeparator);
  Entry("ALPH_Variable", a.Variable);
  Entry("ALPH_EscInText", a.EscInText);
  Entry("ALPH_TextStringEsc", a.TextStringEsc);
  // The closing marker lines end the help block in the output.
  WriteLine("END OF HELP");
  WriteLine("===========");
  WriteLine("");
}

}  // namespace tralvex
