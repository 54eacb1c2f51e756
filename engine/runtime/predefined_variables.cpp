/*
 * Maps the predefined variable indices 1 to 40 onto engine state. ReadPredefined returns a fresh
 * text for each index, and WritePredefined stores the writable ones, reading switches and numbers
 * from text. Some writes have side effects: writing the text resets the position to 1, writing the
 * r-names recomputes the r-file, and two switches bump the settings generation. Indices 29 and 30
 * read the entry that the last look-up-table match in recognition pointed at.
 */
#include "engine/runtime/predefined_variables.h"

#include "common/numeric_text.h"
#include "engine/base/checked_numbers.h"
#include "engine/base/engine_state.h"
#include "engine/base/version.h"
#include "engine/diagnostics/trace.h"
#include "engine/project/project_unit.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/variables.h"

namespace tralvex {

// Index 0 is the empty name, and indices 5 and 15 read as empty through ReadPredefined.
const std::array<std::string_view, 41> kPredefinedNames = {
    "",
    "token",
    "type",
    "indent",
    "p_version",
    "\n",
    "in",
    "out",
    "pos",
    "p_basic",
    "p_extension",
    "p_rbasic",
    "p_rextension",
    "p_local_path",
    "#",
    "@",
    "@state",
    "@nest",
    "p_umbrella",
    "p_shield",
    "p_parent",
    "p_rparent",
    "p_processed_files",
    "p_file",
    "p_rfile",
    "p_file_for_GUI",
    "p_source",
    "p_round",
    "p_stop_browsing_project_tree",
    "p_string",
    "p_paragraph",
    "p_created_var_list",
    "p_all_var_list",
    "p_reserved_var_list",
    "p_run_time_var_list",
    "p_keywords_enabled",
    "p_id_is_case_sensetive",
    "p_variables_when_bot",
    "p_clear_variables_at_eot",
    "p_recognize_vbtype_decl_chars",
    "p_vbtype",
};

namespace {

// These are the indices of p_string and p_paragraph in kPredefinedNames and must stay equal to
// them.
constexpr std::int32_t kVarString = 29;
constexpr std::int32_t kVarParagraph = 30;

std::string SwitchText(bool on) { return on ? "T" : "F"; }

// A switch turns on by a value starting with "T" or "Y" in either case.
bool SwitchValue(const std::string& value) {
  // For example "yes" and "True" turn a switch on, while "", "1" and "on" turn it off.
  if (value.empty()) return false;
  const char c = value[0];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

// One line per variable: name, " = ", the stored value, CR LF.
std::string VariableList(std::int32_t first, std::int32_t last) {
  std::string list;
  // Values are written raw, so a value that holds line breaks spans several lines of the list.
  for (std::int32_t i = first; i <= last; ++i) list += NameAt(i) + " = " + StoredValue(i) + "\r\n";
  return list;
}

std::string StateAtTop() {
  const EngineState& s = State();
  const std::int32_t depth = s.nest.depth;
  // Empty when the depth lies outside the stored levels or the level's state number lies outside
  // 1..stateCount.
  if (depth < 0 || static_cast<std::size_t>(depth) >= s.nest.levels.size()) return {};
  const std::int32_t state = s.nest.levels[static_cast<std::size_t>(depth)];
  if (state < 1 || state > s.schema.stateCount()) return {};
  return s.schema.states[static_cast<std::size_t>(state)];
}

// The look-up entry found by recognition: up to the end of its line, or to
// the next empty line.
std::string LookupEntry(std::string_view terminator) {
  const VariableStore& vars = State().vars;
  const std::int32_t table = vars.lookupVariable;
  // Empty when the last look-up failed (position 0), or when the table would be p_string or
  // p_paragraph itself, which would call LookupEntry again.
  if (vars.lookupPosition <= 0 || table == kVarString || table == kVarParagraph) return {};
  const std::string value = table > kPredefinedVariables ? StoredValue(table) : ReadPredefined(table);
  // lookupPosition is 1-based and points just past the matched key: in "\nabc 12\r\n" the key
  // "\nabc " gives position 6, so the entry read is "12".
  const auto from = static_cast<std::size_t>(vars.lookupPosition - 1);
  if (from >= value.size()) return {};
  const std::size_t end = value.find(terminator, from);
  return value.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

std::string ReadPredefined(std::int32_t index) {
  EngineState& s = State();
  const UnitNames& unit = s.unit;
  switch (index) {
    case 1: return s.cursor.tokenText;
    case 2: return s.cursor.tokenType;
    case 3: {
      // Reading this variable clears the pending break after computing it, so the read changes
      // state.
      std::string pendingBreak = ComputePendingBreak(State());
      s.interp.pendingBreak.clear();
      return pendingBreak;
    }
    case 4: return VersionText();
    case 6: return s.cursor.text;
    case 7: return s.output.resultText;
    case 8: return std::to_string(s.cursor.position);
    case 9: return unit.p_basic;
    case 10: return unit.p_extension;
    case 11: return unit.p_rbasic;
    case 12: return unit.p_rextension;
    case 13: return unit.p_local_path;
    case 14: return std::to_string(s.nest.depth);
    case 16: return StateAtTop();
    case 17: return NestNames();
    case 18: return unit.p_umbrella;
    case 19: return unit.p_shield;
    case 20: return ParentName();
    case 21: return RParentName();
    case 22: return unit.p_processed_files;
    case 23: return unit.p_file;
    case 24: return unit.p_rfile;
    case 25: return unit.fileInProgress;
    case 26: return unit.p_source;
    case 27: return std::to_string(unit.p_round);
    case 28: return unit.p_stop_browsing_project_tree;
    case kVarString: return LookupEntry("\r\n");
    case kVarParagraph: return LookupEntry("\r\n\r\n");
    // 31 lists the variables created after the predefined ones, 32 lists all of them and 33 lists
    // only the predefined ones.
    case 31: return VariableList(kPredefinedVariables + 1, VariableCount());
    case 32: return VariableList(1, VariableCount());
    case 33: return VariableList(1, kPredefinedVariables);
    case 34: {
      const std::int32_t boundary = s.vars.compileBoundary;
      // Lists from the compile boundary on, and gives nothing when the boundary lies below the
      // predefined range.
      return boundary < kPredefinedVariables ? std::string() : VariableList(boundary + 1, VariableCount());
    }
    case 35: return SwitchText(s.settings.p_keywords_enabled);
    case 36: return SwitchText(s.settings.p_id_is_case_sensetive);
    case 37: return std::to_string(s.vars.textStartCount);
    case 38: return SwitchText(s.settings.p_clear_variables_at_eot);
    case 39: return SwitchText(s.settings.p_recognize_vbtype_decl_chars);
    case 40: return s.cursor.p_vbtype;
    default: return {};  // 5 and 15 (the per-level value is reached by "@" only)
  }
}

void WritePredefined(std::int32_t index, const std::string& value) {
  EngineState& s = State();
  UnitNames& unit = s.unit;
  switch (index) {
    case 1: s.cursor.tokenText = value; break;
    case 2: s.cursor.tokenType = value; break;
    case 6:
      s.cursor.text = value;
      // A new text restarts the 1-based position at its first character.
      s.cursor.position = 1;
      break;
    case 7: s.output.resultText = value; break;
    case 8: s.cursor.position = ToWholeNumber(value); break;
    case 11:
      // The r-file is derived from p_rbasic and p_rextension, so it is recomputed on every write
      // to either.
      unit.p_rbasic = value;
      RecomputeRFile();
      break;
    case 12:
      unit.p_rextension = value;
      RecomputeRFile();
      break;
    case 25: unit.fileInProgress = value; break;
    case 27: unit.p_round = ToWholeNumber(value); break;
    case 28: unit.p_stop_browsing_project_tree = value; break;
    case 35:
      s.settings.p_keywords_enabled = SwitchValue(value);
      ++s.settings.generation;  // the tokenizer caches on this switch
      break;
    case 36: s.settings.p_id_is_case_sensetive = SwitchValue(value); break;
    // An empty value clears from the stored clearFrom index; any other value is passed to
    // ClearVariablesFrom as given.
    case 37: ClearVariablesFrom(value.empty() ? std::to_string(s.vars.clearFrom) : value); break;
    case 38: s.settings.p_clear_variables_at_eot = SwitchValue(value); break;
    case 39:
      s.settings.p_recognize_vbtype_decl_chars = SwitchValue(value);
      ++s.settings.generation;
      break;
    case 40: s.cursor.p_vbtype = value; break;
    default: break;  // read-only
  }
}

}  // namespace tralvex
