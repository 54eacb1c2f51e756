// Event recognition: the current token against the event statements.

#include "engine/runtime/recognition.h"

#include <string>
#include <utility>

#include "common/letter_case.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/diagnostics/failure_note.h"
#include "engine/diagnostics/reports.h"
#include "engine/diagnostics/trace.h"
#include "engine/runtime/catch_report.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/escape_expansion.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/operand_mode.h"
#include "engine/runtime/separator_index.h"
#include "engine/runtime/statement_index.h"
#include "engine/runtime/text_join.h"
#include "engine/runtime/token_case.h"
#include "engine/runtime/variables.h"

namespace tralvex {
namespace {

using namespace std::string_view_literals;

// Separators, keywords, words and identifiers each follow their own case setting; every other
// token type compares exactly.
bool CaseSensitiveFor(const Settings& settings, std::string_view tokenType) {
  if (tokenType == "s"sv) return settings.separator_case_sensetive;
  if (tokenType == "k"sv) return settings.keyword_case_sensetive;
  if (tokenType == "w"sv) return settings.word_case_sensetive;
  if (tokenType == "id"sv) return settings.p_id_is_case_sensetive;
  return true;
}

bool PatternMatchesToken(const EngineState& s, const EventStatement& e) {
  const TextCursor& c = s.cursor;
  std::string buffer;
  const std::string& pattern = PatternOf(e, buffer);
  // An empty pattern matches any token text.
  if (pattern.empty()) return true;
  return CaseSensitiveFor(s.settings, c.tokenType) ? pattern == c.tokenText : EqualIgnoringCase(pattern, c.tokenText);
}

// "l": the word is one whole line of the list variable named by the pattern.
bool ListedInVariable(const EngineState& s, const EventStatement& e) {
  const TextCursor& c = s.cursor;
  // Only words and identifiers can be found in a list.
  if (c.tokenType != "w" && c.tokenType != "id") return false;
  std::string buffer;
  // The leading LF lets the first line match like the others; a line matches only if it ends in
  // LF, as the items that "~" writes do.
  std::string list = Join({"\n", GetVariable(PatternOf(e, buffer))});
  std::string key = c.tokenText;
  if (!s.settings.word_case_sensetive) {
    list = LowerCase(list);
    key = LowerCase(key);
  }
  // The word is escaped the way "~" stores items, so a word holding "^" or LF finds its stored
  // form.
  key = ReplaceAll(ReplaceAll(key, "^", "^^"), "\n", "^\\");
  return list.find("\n" + key + "\n") != std::string::npos;
}

// "?": the token is a key of the look-up table held in the variable.
bool KeyOfLookupTable(EngineState& s, const EventStatement& e) {
  const TextCursor& c = s.cursor;
  // Separators and empty tokens never match a look-up table.
  if (c.tokenType == "s" || c.tokenText.empty()) return false;
  std::string buffer;
  const std::int32_t index = IndexOf(PatternOf(e, buffer));
  // A pattern that names no variable matches nothing.
  if (index == 0) return false;
  const bool exact = s.settings.word_case_sensetive;
  const std::string& stored = StoredValue(index);
  std::string lowered;
  if (!exact) lowered = LowerCase(stored);
  const std::string& table = exact ? stored : lowered;
  // The key is LF, the token and a space, so it matches a whole key at the start of a line and not
  // a longer key that begins with the token.
  const std::string key = "\n" + (exact ? c.tokenText : LowerCase(c.tokenText)) + " ";
  const std::size_t at = table.find(key);
  if (at == std::string::npos) {
    // A failed look-up clears the position, so p_string and p_paragraph then read empty.
    s.vars.lookupPosition = 0;
    return false;
  }
  s.vars.lookupVariable = index;
  // For example a key "\nabc " found at 10 gives position 16, the 1-based index just past the
  // space where LookupEntry starts.
  s.vars.lookupPosition = static_cast<Pos>(at + key.size()) + 1;
  return true;
}

bool Matches(EngineState& s, const EventStatement& e) {
  const TextCursor& c = s.cursor;
  const std::string& t = e.eventType;
  // The candidate list has applied the type test; ":"-lists count as the token's type.
  if (t == "a"sv) return c.tokenType != "exc"sv;
  if (t == c.tokenType || t[0] == ':') return PatternMatchesToken(s, e);
  if (t == "l"sv) return ListedInVariable(s, e);
  if (t == "?"sv) return KeyOfLookupTable(s, e);
  return false;
}

// The same answer from the candidates of the top state: one-level nest
// patterns are settled by the list, and the common tests need no expansion.
std::int32_t FirstMatchAtTop(EngineState& s, const std::vector<TopCandidate>& candidates) {
  const auto& statements = s.schema.statements;
  const TextCursor& c = s.cursor;
  for (const TopCandidate& candidate : candidates) {
    Yield();
    const EventStatement& e = statements[static_cast<std::size_t>(candidate.statement)];
    // Deep nest patterns are not settled by the list and still need the full nest test.
    if (candidate.deepNest && !NestPatternMatches(s.nest, e.nest)) continue;
    switch (candidate.test) {
      case TopTest::Always:
        return candidate.statement;
      case TopTest::Literal:
        if (LiteralAnswers(e, c.tokenText, CaseSensitiveFor(s.settings, c.tokenType))) return candidate.statement;
        break;
      case TopTest::General:
        if (Matches(s, e)) return candidate.statement;
        break;
    }
  }
  return 0;
}

std::int32_t FirstMatchingStatement(EngineState& s) {
  // The general path bypasses the top-state candidates; a null list from CandidatesAtTop also
  // falls through to the full scan.
  if (!s.flags.generalPath) {
    if (const std::vector<TopCandidate>* candidates = CandidatesAtTop(s, s.cursor.tokenType, s.nest.top()))
      return FirstMatchAtTop(s, *candidates);
  }
  const auto& statements = s.schema.statements;
  for (std::int32_t n : CandidateStatements(s, s.cursor.tokenType)) {
    Yield();
    const EventStatement& e = statements[static_cast<std::size_t>(n)];
    // The first match in candidate order wins, and 0 means no statement matched.
    if (NestPatternMatches(s.nest, e.nest) && Matches(s, e)) return n;
  }
  return 0;
}

// Completes a raised event's copy with the current token.
void CompleteRaisedEvent(const TextCursor& c, ActionRecord& entry) {
  // "V" operands are expanded once here and marked as quoted, so the queued copy is not expanded
  // again.
  if (entry.operand1Mode == "V"sv) {
    entry.operand1 = ExpandEscapes(entry.operand1);
    entry.operand1Mode = kQuotedMode;
  } else if (entry.operand1.empty() && entry.operand1Mode == "p"sv) {
    entry.operand1 = c.tokenText;
  }
  // A "d" action raises the current token again, as an event of the token's own type.
  if (entry.actionType == "d"sv) {
    entry.operand1 = c.tokenText;
    entry.actionType = c.tokenType;
    entry.operand1Mode = kBareMode;
    entry.operand2Mode = kBareMode;
  }
}

// Pushes the statement's actions last to first, so the first runs first.
// Hot path: an ordinary action is queued by its row, without copying it.
void QueueActions(EngineState& s, const EventStatement& e) {
  auto& entries = s.queue.entries;
  for (std::int32_t a = e.lastAction; a >= e.firstAction; --a) {
    // Room is checked before each push, so a full queue raises error 2064 with the earlier actions
    // already queued.
    if (!QueueHasRoom(s.queue)) RaiseError2064("No space in global queue.");
    const ActionRecord& compiled = s.schema.actions[static_cast<std::size_t>(a)];
    if (compiled.kind == s.alphabet.Event) {
      ActionRecord raised = compiled;
      CompleteRaisedEvent(s.cursor, raised);
      // An exception event is reported through CatchReport and not queued.
      if (compiled.actionType == "exc"sv) {
        CatchReport(kErrToEvent, raised.operand1, "", "proc_Instruction");
        continue;
      }
      PushOwnRecord(s.queue, std::move(raised));
    } else {
      entries.push_back(QueueEntry{a, -1});
    }
    const auto count = static_cast<std::int32_t>(entries.size());
    // Keeps the peak queue length for the statistics.
    if (count > s.stats.maxQueue) s.stats.maxQueue = count;
    if (s.flags.debug) {
      std::string line = "  TO QUEUE: ";
      if (s.flags.detailedDebug) line += Join({"(", std::to_string(count), ")"});
      DebugIndented(line + FormatActionRecord(EntryRecord(s, entries.back())));
    }
    Yield();
  }
}

void Unrecognised(EngineState& s) {
  const std::string& type = s.cursor.tokenType;
  const auto debugNote = [&](const char* text) {
    if (s.flags.debug) BlankLineThenLine(text);
  };
  if (type == "bof") debugNote("Beginning-Of-Folder was not recongized");
  else if (type == "eof") debugNote("End-Of-Folder was not recongized");
  else if (type == "bot") debugNote("Beginning-Of-Text was not recongized");
  else if (type == "bop") debugNote("Beginning-Of-Project was not recongized.");
  else if (type == "eot") debugNote("End-Of-Text event was not recognized in Dialog.");
  else if (type == "eop") {
    debugNote("End-Of-Project event was not recongized.");
    s.flags.endOfText = true;
  } else if (type == "exc") {
    BlankLineThenLine(s.cursor.tokenText);
    NoteUnansweredException(s.cursor.tokenText);
    s.flags.endOfText = true;
    ++s.diag.failureReports;  // a failure that the schema did not answer
  } else {
    // Any other token type that no statement matched is reported as an unrecognised event.
    CatchReport(kErrToEvent, "UNRECOGNIZED EVENT", "", "proc_Instruction");
  }
}

void Recognise(EngineState& s) {
  ++s.stats.dialogNumber;
  if (s.flags.debug) Print_Current_Dialog(false);
  const std::int32_t n = FirstMatchingStatement(s);
  if (n == 0) {
    Unrecognised(s);
    return;
  }
  const EventStatement& e = s.schema.statements[static_cast<std::size_t>(n)];
  if (s.flags.debug)
    DebugIndented((e.eventType == "a" ? "r e c o g n i z e d   a s  ANY event as #" : "r e c o g n i z e d   a s  #") +
                  std::to_string(n));
  // A firstAction of 0 means the statement has no actions to queue.
  if (e.firstAction != 0) QueueActions(s, e);
}

}  // namespace

void proc_Instruction(EngineState& s) {
  // Once the text has ended, no further token is recognised.
  if (s.flags.endOfText) return;
  try {
    Recognise(s);
  } catch (...) {
    const EngineError error = CaughtError();
    SaveError(error.number(), error.description());
    CatchReport(error.number(), error.description(), s.diag.statusLine, "proc_Instruction");
  }
}

}  // namespace tralvex
