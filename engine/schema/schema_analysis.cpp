/*
 * Checks a compiled schema for mistakes that compile without error and returns them as findings,
 * each with a source place, a flag set for unknown actions and commands, and a message. Places
 * recorded during compilation tie each finding back to the text, and entries with no written place
 * (file 0) are skipped. Most checks compare statements pairwise in compiled order, because
 * recognition takes the first statement that fits. The two checks that reason over the whole
 * schema, reachability of states and end-of-text coverage, run only when the caller marks the
 * schema complete.
 */
#include "engine/schema/schema_analysis.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "common/letter_case.h"
#include "engine/base/built_in_states.h"
#include "engine/base/engine_state.h"
#include "engine/runtime/action_names.h"

namespace tralvex {

namespace {

constexpr std::int32_t kAnyState = StateNumber(BuiltInState::Any);
constexpr std::int32_t kRootState = StateNumber(BuiltInState::Root);
constexpr std::int32_t kSchemaState = StateNumber(BuiltInState::Schema);
constexpr std::int32_t kNonSpecifiedState = StateNumber(BuiltInState::NonSpecified);

// An index outside the table gives a default value, so a place table shorter than the statement or
// action table yields unwritten places instead of failing.
template <typename T>
T At(const std::vector<T>& table, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[static_cast<std::size_t>(index)] : T{};
}

// A place in file 0 was not written in any schema file and is left out of the findings.
bool Written(const SourcePlace& place) { return place.file != 0; }

// Indices outside the state table give an empty name.
const std::string& StateName(std::int32_t index) {
  static const std::string kNone;
  const CompiledSchema& schema = State().schema;
  return index >= 1 && index <= schema.stateCount() ? schema.states[static_cast<std::size_t>(index)] : kNone;
}

// Each state that some nest change enters, with the first action row that does.
std::vector<std::pair<std::int32_t, std::int32_t>> EnteredStates() {
  // Rows whose target index is at or below the any-state number are skipped; only the first row
  // entering each state is kept, in row order.
  const CompiledSchema& schema = State().schema;
  std::vector<std::pair<std::int32_t, std::int32_t>> entered;
  for (std::int32_t row = 1; row <= schema.actionCount(); ++row) {
    const ActionRecord& record = schema.actions[static_cast<std::size_t>(row)];
    if (!IsStateShift(record, State().alphabet) || record.stateIndex <= kAnyState) continue;
    const auto known = [&](const auto& e) { return e.first == record.stateIndex; };
    if (std::none_of(entered.begin(), entered.end(), known)) entered.emplace_back(record.stateIndex, row);
  }
  return entered;
}

void LongQuotes(std::vector<SchemaFinding>& out) {
  for (const LongQuote& quote : State().places.longQuotes) {
    // One quote over one line reads "1 line", any other count reads "N lines".
    const std::string lines = std::to_string(quote.lines) + (quote.lines == 1 ? " line" : " lines");
    out.push_back({quote.opened, false,
                   quote.closed ? "quoted text opened here is not closed on its line: it runs on to line " +
                                      std::to_string(quote.closingLine) + ", swallowing " + lines
                                : "quoted text opened here is never closed: it swallows the " + lines + " after it"});
  }
}

void UnknownActions(std::vector<SchemaFinding>& out) {
  const EngineState& s = State();
  for (std::int32_t row = 1; row <= s.schema.actionCount(); ++row) {
    const SourcePlace place = At(s.places.actions, row);
    const ActionRecord& record = s.schema.actions[static_cast<std::size_t>(row)];
    // Only rows of kind Action that have a written place are checked; an unknown type is reported
    // before the command name is looked at.
    if (!Written(place) || record.kind != s.alphabet.Action) continue;
    if (!IsKnownActionType(record.actionType)) {
      out.push_back({place, true, UnknownActionTypeText(record.actionType)});
    } else if (record.actionType == "p" && !IsKnownCommandName(record.target)) {
      out.push_back({place, true, UnknownCommandText(record.target)});
    }
  }
}

void UnknownImmediateCommands(std::vector<SchemaFinding>& out) {
  const SchemaPlaces& places = State().places;
  // The place and name vectors are parallel: entry i of one belongs to entry i of the other.
  for (std::size_t i = 0; i < places.unknownImmediates.size(); ++i)
    out.push_back({places.unknownImmediates[i], true, UnknownCommandText(places.unknownImmediateNames[i])});
}

void ClauseLikeLines(std::vector<SchemaFinding>& out) {
  for (const SourcePlace& place : State().places.clauseLikeNestLists) {
    out.push_back({place, false, "this line starts a new statement because it begins at column 0; indent it to make it a clause"});
  }
}

void OrphanTargets(std::vector<SchemaFinding>& out) {
  const SchemaPlaces& places = State().places;
  for (std::size_t i = 0; i < places.orphanTargets.size(); ++i) {
    // Orphan targets are stored as action rows and turned into places through the action place
    // table.
    const SourcePlace place = At(places.actions, places.orphanTargets[i]);
    if (!Written(place)) continue;
    out.push_back({place, false,
                   "target state " + places.orphanNames[i] +
                       " does not have own explicit events; replacing it with non-specified event -n"});
  }
}

// A nest list matches by file and line only; the column is not compared.
bool StartsAtClauseLikeLine(const SourcePlace& place) {
  const std::vector<SourcePlace>& lines = State().places.clauseLikeNestLists;
  return std::any_of(lines.begin(), lines.end(), [&](const SourcePlace& l) { return l.file == place.file && l.line == place.line; });
}

// A statement that a clause at column 0 started is left to that warning.
void UnreachableStatements(std::vector<SchemaFinding>& out) {
  const EngineState& s = State();
  // The any, root and schema states count as reachable without any action entering them.
  std::set<std::int32_t> reachable{kAnyState, kRootState, kSchemaState};
  for (const auto& [state, row] : EnteredStates()) reachable.insert(state);
  // Keyed by file, line and column so that statements sharing one nest list give a single finding.
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t>> told;  // one finding per nest list
  for (std::int32_t n = 1; n <= s.schema.statementCount(); ++n) {
    const SourcePlace place = At(s.places.nestLists, n);
    if (!Written(place) || told.count({place.file, place.line, place.column}) != 0 || StartsAtClauseLikeLine(place)) continue;
    // Only the first unreachable state of the nest is reported, then the statement is done.
    for (const std::int32_t state : s.schema.statements[static_cast<std::size_t>(n)].nest) {
      if (reachable.count(state) != 0) continue;
      told.insert({place.file, place.line, place.column});
      out.push_back({place, false, "statement can never be reached: no action enters state " + StateName(state)});
      break;
    }
  }
}

// Scope "g" is always active; any scope other than "l" is also active when separators are global.
bool AlwaysActive(const EventStatement& e, bool global) { return e.scope == "g" || (e.scope != "l" && global); }

// Whether nest pattern `wide` matches wherever `narrow` does.
bool NestCovers(const std::vector<std::int32_t>& wide, const std::vector<std::int32_t>& narrow) {
  // The wide pattern must match the tail of the narrow one: wide {any, 5} against narrow {2, 3, 5}
  // skips one entry, the any state matches 3, and 5 equals 5, so it covers.
  if (wide.size() > narrow.size()) return false;
  const std::size_t skip = narrow.size() - wide.size();
  for (std::size_t k = 0; k < wide.size(); ++k)
    if (wide[k] != kAnyState && wide[k] != narrow[skip + k]) return false;
  return true;
}

bool IsLiteralSeparator(const EventStatement& e) { return e.eventType == "s" && !e.patternIsV && !e.pattern.empty(); }

void ShadowedSeparators(std::vector<SchemaFinding>& out) {
  const EngineState& s = State();
  const auto& statements = s.schema.statements;
  const bool global = s.settings.separators_are_global;
  // Without case sensitivity both patterns are lower-cased before comparison.
  const auto folded = [&](const std::string& text) { return s.settings.separator_case_sensetive ? text : LowerCase(text); };
  for (std::int32_t j = 1; j <= s.schema.statementCount(); ++j) {
    const EventStatement& later = statements[static_cast<std::size_t>(j)];
    const SourcePlace place = At(s.places.clauses, j);
    if (!Written(place) || !IsLiteralSeparator(later)) continue;
    const std::string longer = folded(later.pattern);
    // The same separator declared before, wherever this one is active,
    // matches first: the text is then cut as this one would cut it.
    for (std::int32_t i = 1; i < j; ++i) {
      const EventStatement& earlier = statements[static_cast<std::size_t>(i)];
      // Only an earlier separator no longer than the later one can cut the text before it.
      if (!IsLiteralSeparator(earlier) || earlier.pattern.size() > later.pattern.size()) continue;
      const bool covers = AlwaysActive(earlier, global) || (!AlwaysActive(later, global) && NestCovers(earlier.nest, later.nest));
      if (!covers) continue;
      // An equal separator ends the search with no finding; only a strict prefix is reported, such
      // as earlier "-" before later "->".
      if (folded(earlier.pattern) == longer) break;
      if (longer.compare(0, earlier.pattern.size(), folded(earlier.pattern)) != 0) continue;
      const SourcePlace first = At(s.places.clauses, i);
      out.push_back({place, false,
                     "separator \"" + later.pattern + "\" can never match: \"" + earlier.pattern + "\"" +
                         (Written(first) ? " (line " + std::to_string(first.line) + ")" : std::string()) +
                         " is declared earlier and always wins; declare the longer one first"});
      // Only the first earlier separator that shadows it is reported.
      break;
    }
  }
}

// Whether every event that `later` answers is answered by `earlier` first,
// wherever `later` applies: recognition takes the first statement in
// compiled order that fits.
bool AnswersFirst(const EventStatement& earlier, const EventStatement& later) {
  if (!NestCovers(earlier.nest, later.nest)) return false;
  const std::string& wide = earlier.eventType;
  const std::string& type = later.eventType;
  const bool listed = !type.empty() && type[0] == ':';
  // "a" answers every token but one of type "exc" (which "?" may take too).
  if (wide == "a") return type != "?" && type.find("exc") == std::string::npos;
  // An empty pattern takes every token of its type; "l" and "?" name a
  // variable instead.
  if (!earlier.pattern.empty() || wide == "l" || wide == "?" || type == "a" || type == "l" || type == "?") return false;
  // With an empty earlier pattern, the same event type answers every event the later statement
  // takes.
  if (wide == type) return true;
  // An earlier list type covers a single later type found in its text: ":bot,eot" covers "eot". A
  // later list type is never counted as covered.
  return !wide.empty() && wide[0] == ':' && !listed && !type.empty() && wide.find(type) != std::string::npos;
}

std::string ClauseShown(const EventStatement& e) {
  return (e.pattern.empty() ? std::string() : "\"" + e.pattern + "\"") + "." + e.eventType;
}

// "line N" in the same file, else "FILE:N" (the file by its last name).
std::string PlaceShown(const SourcePlace& place, const SourcePlace& from) {
  // Across files the name after the last '/' is shown; with no '/' the search gives npos, npos + 1
  // wraps to 0, and the whole name is kept.
  if (place.file == from.file) return "line " + std::to_string(place.line);
  const std::string& file = State().places.files[static_cast<std::size_t>(place.file)];
  return file.substr(file.find_last_of('/') + 1) + ":" + std::to_string(place.line);
}

void UnreachableClauses(std::vector<SchemaFinding>& out) {
  const EngineState& s = State();
  const auto& statements = s.schema.statements;
  for (std::int32_t j = 1; j <= s.schema.statementCount(); ++j) {
    const SourcePlace place = At(s.places.clauses, j);
    if (!Written(place)) continue;
    for (std::int32_t i = 1; i < j; ++i) {
      const SourcePlace first = At(s.places.clauses, i);
      const EventStatement& earlier = statements[static_cast<std::size_t>(i)];
      // Only the first earlier clause that answers everything the later one would is reported.
      if (!Written(first) || !AnswersFirst(earlier, statements[static_cast<std::size_t>(j)])) continue;
      out.push_back({place, false,
                     "clause " + ClauseShown(statements[static_cast<std::size_t>(j)]) + " can never be reached: " +
                         ClauseShown(earlier) + " (" + PlaceShown(first, place) +
                         ") comes first and answers everything it would; put the more general clause last"});
      break;
    }
  }
}

// Actions of type "&", "&&" or "I" count as writing; a firstAction of 0 means there is nothing to
// scan.
bool Writes(const EventStatement& e) {
  const EngineState& s = State();
  for (std::int32_t row = e.firstAction; row != 0 && row <= e.lastAction; ++row) {
    const ActionRecord& record = s.schema.actions[static_cast<std::size_t>(row)];
    if (record.kind == s.alphabet.Action && (record.actionType == "&" || record.actionType == "&&" || record.actionType == "I"))
      return true;
  }
  return false;
}

// A catch-all clause of the root (or of every state) that writes also
// answers the events around a text, a project and a folder that no clause
// before it answers: what it writes lands outside the text.
void CatchAllsAnsweringRunEvents(std::vector<SchemaFinding>& out) {
  const EngineState& s = State();
  const auto& statements = s.schema.statements;
  for (std::int32_t j = 1; j <= s.schema.statementCount(); ++j) {
    const EventStatement& e = statements[static_cast<std::size_t>(j)];
    const SourcePlace place = At(s.places.clauses, j);
    // Only catch-all statements of type "a" that have a nest and write are examined.
    if (!Written(place) || e.eventType != "a" || e.nest.empty() || !Writes(e)) continue;
    if (e.nest.back() != kRootState && e.nest.back() != kAnyState) continue;
    std::vector<std::string> answered;
    // Each run event is tried as a copy of this statement with that type and an empty pattern, so
    // the nest and scope stay those of the catch-all.
    for (const char* type : {"bot", "eop", "bof", "eof"}) {
      EventStatement run = e;
      run.eventType = type;
      run.pattern.clear();
      bool taken = false;
      for (std::int32_t i = 1; i < j && !taken; ++i) taken = AnswersFirst(statements[static_cast<std::size_t>(i)], run);
      if (!taken) answered.emplace_back(type);
    }
    if (answered.empty()) continue;
    std::string list;
    // Names are joined as a list: {"bot", "eof"} gives "bot and eof", three give "bot, eop and
    // eof".
    for (std::size_t k = 0; k < answered.size(); ++k)
      list += (k == 0 ? "" : k + 1 == answered.size() ? " and " : ", ") + answered[k];
    out.push_back({place, false,
                   "catch-all clause .a writes, and it also answers " + list +
                       ": what it writes lands before or after the text too; answer " +
                       (answered.size() == 1 ? "it" : "them") + " in clauses before it, or give it a type such as .w"});
  }
}

// A statement answers the end of text in a state when its last nest entry is that state or the any
// state, and it is of type "a", "eot", or a list naming "eot" with an empty or variable pattern.
bool AnswersEndOfText(const EventStatement& e, std::int32_t state) {
  if (e.nest.empty() || (e.nest.back() != state && e.nest.back() != kAnyState)) return false;
  const std::string& t = e.eventType;
  if (t == "a") return true;
  const bool typeFits = t == "eot" || (!t.empty() && t[0] == ':' && t.find("eot") != std::string::npos);
  return typeFits && (e.pattern.empty() || e.patternIsV);
}

// The event type of the statement whose actions hold the row.
const std::string& EventOfRow(std::int32_t row) {
  // The first statement whose action range holds the row wins; a row held by no statement gives an
  // empty type.
  static const std::string kNone;
  for (const EventStatement& e : State().schema.statements)
    if (e.firstAction != 0 && e.firstAction <= row && row <= e.lastAction) return e.eventType;
  return kNone;
}

bool IsRunEvent(const std::string& type) { return type == "bof" || type == "eof" || type == "bop" || type == "eop"; }

// A text may end in the root unless a statement takes charge of its start
// ("bot": it sets the state or ends the text), and in every state that an
// action of a text enters, even one that some statement leaves again: an
// unclosed parenthesis ends the text inside it (states entered around
// folders and projects are left out).
void StatesWithoutEndOfText(std::vector<SchemaFinding>& out) {
  const EngineState& s = State();
  SourcePlace firstStatement;
  // A "bot" statement at the root or the any state answers the start of a text, which exempts the
  // root from this check.
  bool startAnswered = false;
  for (std::int32_t n = 1; n <= s.schema.statementCount(); ++n) {
    const SourcePlace place = At(s.places.nestLists, n);
    if (!Written(place)) continue;
    if (!Written(firstStatement)) firstStatement = place;
    const EventStatement& e = s.schema.statements[static_cast<std::size_t>(n)];
    startAnswered = startAnswered || (e.eventType == "bot" && !e.nest.empty() &&
                                      (e.nest.back() == kAnyState || e.nest.back() == kRootState));
  }
  // A schema with no written statement gives no findings here.
  if (!Written(firstStatement)) return;
  std::vector<std::pair<std::int32_t, SourcePlace>> states;
  // The root's finding, if any, is placed at the first written statement.
  if (!startAnswered) states.emplace_back(kRootState, firstStatement);
  for (const auto& [state, row] : EnteredStates()) {
    const SourcePlace place = At(s.places.actions, row);
    // "-n" stands for targets that the orphan warning has already named.
    if (state != kRootState && state != kSchemaState && state != kNonSpecifiedState && Written(place) && !IsRunEvent(EventOfRow(row)))
      states.emplace_back(state, place);
  }
  // Each state is reported at most once, at the place of the first action entering it, unless some
  // statement anywhere answers its end of text.
  for (const auto& [state, place] : states) {
    bool answered = false;
    for (std::int32_t n = 1; n <= s.schema.statementCount() && !answered; ++n)
      answered = AnswersEndOfText(s.schema.statements[static_cast<std::size_t>(n)], state);
    if (answered) continue;
    out.push_back({place, false,
                   "state " + StateName(state) +
                       " has no statement for the end of the text (.eot): a text that ends in it fails with "
                       "\"End of text has been met 10 times\""});
  }
}

}  // namespace

// The order of the calls fixes the order of the findings; the two whole-schema checks are added
// last and only when complete is true.
std::vector<SchemaFinding> AnalyseCompiledSchema(bool complete) {
  std::vector<SchemaFinding> findings;
  LongQuotes(findings);
  UnknownActions(findings);
  UnknownImmediateCommands(findings);
  ClauseLikeLines(findings);
  OrphanTargets(findings);
  ShadowedSeparators(findings);
  UnreachableClauses(findings);
  CatchAllsAnsweringRunEvents(findings);
  if (complete) {
    UnreachableStatements(findings);
    StatesWithoutEndOfText(findings);
  }
  return findings;
}

}  // namespace tralvex
