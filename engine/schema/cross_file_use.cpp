#include "engine/schema/cross_file_use.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "common/letter_case.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/runtime/variables.h"

namespace tralvex {

namespace {

using Names = std::set<std::string>;

// Operations that only compare: they read their variable and write nothing.
constexpr std::string_view kComparisons = "{}?><";
// Named commands that keep a file open from one action to the next.
constexpr std::string_view kDiskCommands[] = {"OPEN$", "ROPEN", "WOPEN", "OLEN$", "CLOSE", "PUT$"};

struct Uses {
  Names orderBound;
  Names written;     // by any action
  Names read;        // by any action or look-up statement
  Names botAssigned; // assigned outright by a "bot" statement
  Names assignedHere;  // assigned outright earlier in the current statement
  Names namedWrites;
};

// A read of a value that the same statement has just assigned outright
// cannot see another file's value.
void Read(const std::string& name, Uses& uses) {
  if (uses.assignedHere.count(name) == 0) uses.read.insert(name);
}

bool IsPredefined(const std::string& name) {
  const std::int32_t index = IndexOfExact(name);
  return name == "@" || (index >= 1 && index <= kPredefinedVariables);
}

// Every "$name" of a text whose escapes are expanded at run time; a name
// ends at a blank, a line end, a quote, an escape or the next mark.
void ReadReferences(const std::string& text, Uses& uses) {
  const std::string& mark = State().alphabet.Variable;
  const std::string& escape = State().alphabet.EscInText;
  if (mark.empty()) return;
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + mark.size())) {
    const std::size_t begin = at + mark.size();
    std::size_t end = begin;
    while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n' && text[end] != '"' &&
           text.compare(end, mark.size(), mark) != 0 && (escape.empty() || text.compare(end, escape.size(), escape) != 0))
      ++end;
    if (end > begin) Read(text.substr(begin, end - begin), uses);
  }
}

// An operand in mode "p" names a variable unless it is empty or a number.
void ReadOperand(const std::string& operand, const std::string& mode, Uses& uses) {
  if (mode == "V") ReadReferences(operand, uses);
  if (mode == "p" && !operand.empty() && !StartsWithDigit(operand)) Read(operand, uses);
}

void Write(const std::string& name, bool outright, bool inBot, Uses& uses) {
  if (name == "p_stop_browsing_project_tree") uses.orderBound.insert("a write of p_stop_browsing_project_tree");
  uses.written.insert(name);
  if (outright) uses.assignedHere.insert(name);
  if (outright && inBot) uses.botAssigned.insert(name);
}

// Named commands and operations ("..NAME.operand").
void NamedOperation(const ActionRecord& a, bool inBot, Uses& uses) {
  const std::string& word = a.target;
  ReadOperand(a.operand2, a.operand2Mode, uses);
  if (word == "restart_project" || word == "stop") {
    uses.orderBound.insert(word);
    return;
  }
  const std::string upper = UpperCase(word);
  for (std::string_view command : kDiskCommands) {
    if (upper.rfind(command, 0) == 0) {
      uses.orderBound.insert("disk variables (" + std::string(command) + ")");
      return;
    }
  }
  const std::size_t dollar = word.find('$');
  const std::string named = dollar == std::string::npos ? std::string() : word.substr(dollar + 1);
  if (upper.rfind("SAVE", 0) == 0 || upper.rfind("MKDI", 0) == 0) {
    uses.namedWrites.insert(upper.substr(0, 4));
    if (!named.empty()) Read(named, uses);
    return;
  }
  if (upper.rfind("READ", 0) == 0 || upper.rfind("FLEN", 0) == 0) {
    if (!named.empty()) Write(named, true, inBot, uses);
    return;
  }
  if (word.empty()) return;
  const std::string variable = word.size() > 1 ? word.substr(1) : "token";
  if (kComparisons.find(word[0]) != std::string_view::npos) {
    Read(variable, uses);
  } else {
    if (word[0] != '=') Read(variable, uses);
    Write(variable, word[0] == '=', inBot, uses);
  }
}

void Action(const ActionRecord& a, bool inBot, Uses& uses) {
  ReadOperand(a.operand1, a.operand1Mode, uses);
  if (a.kind != State().alphabet.Action) return;
  const std::string& t = a.actionType;
  if (t == "stop") uses.orderBound.insert("stop");
  if (t == "p") {
    NamedOperation(a, inBot, uses);
    return;
  }
  ReadOperand(a.operand2, a.operand2Mode, uses);
  const char c = t.empty() ? '\0' : t[0];
  if (t.size() > 1 && (c == '=' || c == '&' || c == '~' || c == 'I') && t != "&&") {
    Write(t.substr(1), true, inBot, uses);
  } else if ((c == 'U' || c == 'L' || c == 'T') && !a.target.empty()) {
    Write(a.target, false, inBot, uses);
  } else if ((t == "+" || t == "*") && !a.target.empty()) {
    Write(a.target, false, inBot, uses);
  }
}

std::vector<std::string> Sorted(const Names& names) { return {names.begin(), names.end()}; }

}  // namespace

CrossFileUse FindCrossFileUse() {
  const EngineState& s = State();
  Uses uses;
  Names events;
  for (std::int32_t k = 1; k <= s.schema.statementCount(); ++k) {
    const EventStatement& st = s.schema.statements[static_cast<std::size_t>(k)];
    if (st.eventType == "bop" || st.eventType == "eop" || st.eventType == "bof" || st.eventType == "eof")
      events.insert(st.eventType);
    if (st.eventType == "l" || st.eventType == "?") uses.read.insert(st.pattern);
    if (st.patternIsV) ReadReferences(st.pattern, uses);
    const bool inBot = st.eventType == "bot";
    uses.assignedHere.clear();
    for (std::int32_t a = st.firstAction; a >= 1 && a <= st.lastAction; ++a)
      Action(s.schema.actions[static_cast<std::size_t>(a)], inBot, uses);
  }
  for (const std::string& event : events) uses.orderBound.insert("the event " + event);
  if (uses.read.count("p_processed_files") > 0) uses.orderBound.insert("a read of p_processed_files");

  CrossFileUse result;
  result.orderBound = Sorted(uses.orderBound);
  result.namedWrites = Sorted(uses.namedWrites);
  if (!s.settings.p_clear_variables_at_eot) {
    for (const std::string& name : uses.written)
      if (uses.read.count(name) > 0 && uses.botAssigned.count(name) == 0 && !IsPredefined(name))
        result.carriedVariables.push_back(name);
  }
  return result;
}

}  // namespace tralvex
