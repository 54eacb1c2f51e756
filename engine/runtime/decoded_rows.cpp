/*
 * Decodes compiled action rows into RowOp values, cached per schema generation and set of kind
 * marks, and summarises each statement's rows for recognition's fast path. CurrentDecodedRows
 * checks Holds and resets the cache when the schema or the marks no longer match. Rows are decoded
 * lazily one at a time, and DecodeStatement walks a statement's rows once to set its marks. The
 * general state shift, direct output and token case change that decoded rows run are also here.
 */
#include "engine/runtime/decoded_rows.h"

#include <algorithm>

#include "common/letter_case.h"
#include "common/text_utils.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/runtime/operand_mode.h"
#include "engine/runtime/runtime_caches.h"
#include "engine/runtime/streams.h"
#include "engine/runtime/token_case.h"

namespace tralvex {
namespace {

using namespace std::string_view_literals;

// An event row that recognition completes with the current token: the same
// token raised again.
bool RaisesToken(const ActionRecord& row) {
  // An expanded operand needs the general path even for a "d" event.
  return row.actionType == "d"sv && OperandModeOf(row.operand1Mode) != OperandMode::Expanded;
}

RowOp Decode(const Alphabet& alphabet, const ActionRecord& row) {
  // Kinds are checked in order: events, then "A" or state-escape kinds as shifts. A kind that is
  // not the Action mark, or that equals the late event mark, goes general.
  if (row.kind == alphabet.Event) return RaisesToken(row) ? RowOp::RaiseToken : RowOp::General;
  if (row.kind == "A"sv || row.kind == alphabet.StateEsc) return RowOp::Shift;
  if (row.kind != alphabet.Action || row.kind == alphabet.LateEvent) return RowOp::General;
  const std::string& t = row.actionType;
  // Empty types and queue-clearing "0" or "1" types go general.
  if (t.empty() || t[0] == '0' || t[0] == '1') return RowOp::General;
  if (t == "n"sv) return RowOp::Nothing;
  if (t == "end"sv || t == "end_text"sv) return RowOp::End;
  const OperandMode mode = OperandModeOf(row.operand1Mode);
  if (mode == OperandMode::Expanded) return RowOp::General;
  // A case change is decoded only when it goes into the token. With a target it sets a variable,
  // which the general path does.
  if ((t[0] == 'U' || t[0] == 'L' || t[0] == 'T') && row.target.empty()) return RowOp::ChangeTokenCase;
  if (t != "&"sv) return RowOp::General;
  // Only an exact "&" is decoded as output, so "&&" and "&name" stay general.
  return OperandIsTheToken(row) ? RowOp::OutputToken : RowOp::OutputLiteral;
}

// The marks are mostly one character, so they are compared by hand.
bool Same(const std::string& a, const std::string& b) {
  // Comparing the first character first lets most unequal marks fail without a full string
  // compare.
  return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

}  // namespace

bool DecodedRows::Holds(const EngineState& s) const {
  // Row and statement counts are checked as well as the generation, so any change in table size
  // forces a reset.
  return schemaGeneration_ == s.schema.generation && rows_ == s.schema.actions.size() &&
         statementCount_ == s.schema.statements.size() && Same(stateEsc_, s.alphabet.StateEsc) &&
         Same(event_, s.alphabet.Event) && Same(lateEvent_, s.alphabet.LateEvent) && Same(action_, s.alphabet.Action);
}

void DecodedRows::Reset(const EngineState& s) {
  schemaGeneration_ = s.schema.generation;
  // A new stamp marks any table built from the previous rows as stale.
  stamp_ = NewStamp();
  rows_ = s.schema.actions.size();
  statementCount_ = s.schema.statements.size();
  stateEsc_ = s.alphabet.StateEsc;
  event_ = s.alphabet.Event;
  lateEvent_ = s.alphabet.LateEvent;
  action_ = s.alphabet.Action;
  ops_.assign(rows_, kUndecoded);
  statements_.assign(statementCount_, StatementRows{});
}

RowOp DecodedRows::DecodeRow(const EngineState& s, std::int32_t row) {
  const auto i = static_cast<std::size_t>(row);
  return ops_[i] = Decode(s.alphabet, s.schema.actions[i]);
}

void DecodedRows::DecodeRowsOf(const EngineState& s, std::int32_t n) {
  StatementRows& rows = statements_[static_cast<std::size_t>(n)];
  rows.decoded = true;
  const EventStatement& e = s.schema.statements[static_cast<std::size_t>(n)];
  // Statement 0 and statements without actions keep the defaults: no events, plain, not deferrable
  // and first 0.
  if (n == 0 || e.firstAction == 0) return;
  rows.first = e.firstAction;
  rows.last = e.lastAction;
  // For example, first 4 and last 6 give a count of 3.
  rows.count = e.lastAction - e.firstAction + 1;
  bool tokenKept = true;  // no row before `a` changes the token or raises an event
  for (std::int32_t a = e.firstAction; a <= e.lastAction; ++a) {
    const RowOp row = Decoded(s, a);
    // Only the last row can raise in place, and only while no earlier row cleared tokenKept.
    if (row == RowOp::RaiseToken && a == e.lastAction && tokenKept) rows.raisesInPlace = true;
    // This is updated after the raise test, so a row affects only the rows that follow it.
    if (row == RowOp::ChangeTokenCase || row == RowOp::General || row == RowOp::RaiseToken) tokenKept = false;
    if (row != RowOp::OutputToken && row != RowOp::OutputLiteral && row != RowOp::ChangeTokenCase &&
        row != RowOp::Nothing)
      rows.plain = false;
    // Only event rows bear on noEvents and otherEvents.
    if (s.schema.actions[static_cast<std::size_t>(a)].kind != s.alphabet.Event) continue;
    rows.noEvents = false;
    if (row != RowOp::RaiseToken) rows.otherEvents = true;
  }
  // Requires either no events or a final in-place raise with no other events, and no more rows
  // than kMaxQueue.
  rows.deferrable = (rows.noEvents || (rows.raisesInPlace && !rows.otherEvents)) && rows.count <= kMaxQueue;
}

DecodedRows& CurrentDecodedRows(const EngineState& s) {
  DecodedRows& rows = CachesOf(s).rows;
  if (!rows.Holds(s)) rows.Reset(s);
  return rows;
}

void StateShiftInGeneral(EngineState& s, const ActionRecord& entry) {
  Nest& nest = s.nest;
  const std::int64_t wanted = WantedDepth(nest, entry);
  // An absolute depth is held to the same limit, so that no schema can make
  // the nest take all memory.
  if (wanted > kMaxNestDepth) RaiseError2064("Nest is greater than 1000000.");
  // Depths below 1 are raised to 1. For example, a relative shift of -3 at depth 2 asks for -1 and
  // lands at depth 1.
  const std::int32_t depth = static_cast<std::int32_t>(std::max<std::int64_t>(wanted, 1));
  if (depth != nest.depth) ++nest.generation;
  nest.depth = depth;
  // Grows levels so that index depth exists, with new levels starting at 0.
  if (static_cast<std::size_t>(depth) >= nest.levels.size()) nest.levels.resize(static_cast<std::size_t>(depth) + 1, 0);
  if (entry.stateIndex == 0) RaiseError2064("Bug in Vantor: Unindexed State.");
  std::int32_t& level = nest.levels[static_cast<std::size_t>(depth)];
  // State index 1 leaves the level unchanged. A different index is stored, bumps the generation
  // and is noted.
  if (entry.stateIndex != 1 && level != entry.stateIndex) {
    level = entry.stateIndex;
    ++nest.generation;
    NoteNestLevelChanged(nest, depth);
  }
  // Raising maxNestDepth widens the range of depths that the inlined StateShift handles itself.
  if (depth > s.stats.maxNestDepth) s.stats.maxNestDepth = depth;
}

void OutputText(EngineState& s, std::string_view text) {
  // With a pending break or open streams, the text goes through Output with the break before it,
  // and the break is then cleared.
  if (!OutputIsDirect(s)) {
    Output(s.interp.pendingBreak + std::string(text));
    s.interp.pendingBreak.clear();
    return;
  }
  // Direct output appends to the result, echoing to the console first when that setting is on.
  if (s.settings.output_text_to_console) EchoResult(text);
  s.output.resultText.append(text);
}

void ChangeTokenCase(EngineState& s, const ActionRecord& entry) {
  std::string& token = s.cursor.tokenText;
  const bool ofToken = OperandIsTheToken(entry);
  const char code = entry.actionType[0];
  // Upper and lower case of the token change it in place. "T", or an operand other than the token,
  // assigns a new text.
  if (ofToken && (code == 'U' || code == 'L')) return ChangeCaseInPlace(token, code == 'U');
  const std::string& text = ofToken ? token : entry.operand1;
  token = code == 'U' ? UpperCase(text) : code == 'L' ? LowerCase(text) : std::string(TrimSpaces(text));
}

}  // namespace tralvex
