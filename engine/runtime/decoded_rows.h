#pragma once

// Compiled action rows decoded once into an operation, so that the per-token
// path runs them by a switch instead of comparing their texts, and the
// operations those rows run. Rows that need anything beyond these take the
// general dispatch of the action interpreter.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_state.h"
#include "engine/runtime/nest_indent.h"
#include "engine/runtime/operand_mode.h"

namespace tralvex {

enum class RowOp : std::uint8_t {
  General,          // the general dispatch
  Shift,            // a state shift ("=", ">", "<", absolute)
  OutputToken,      // "&" of the token
  OutputLiteral,    // "&" of a literal operand
  ChangeTokenCase,  // "U", "L" or "T" into the token
  End,              // "end", "end_text"
  Nothing,          // "n"
  RaiseToken,       // an event raising the current token again ("+" of type "d"), completed when queued
};

// What recognition needs to know of a statement's actions before it queues them.
struct StatementRows {
  // Its rows have been decoded and the two marks below are set.
  bool decoded = false;
  // Some action raises an event that the per-token path does not complete
  // itself (a type other than "d", an expanded operand or "exc").
  bool otherEvents = false;
  // No action raises an event: the rows may run straight from the table.
  bool noEvents = true;
  // Every row only outputs, changes the token's case or does nothing: none
  // can fail, shift the nest or end the text, so all may run without a
  // look at the gate between them when output goes straight into the result.
  bool plain = true;
  // The last row raises the token again and no row before it raises an
  // event or changes the token's case: the raise may recognise the token in
  // place, since the token is still the one that the raise would carry.
  bool raisesInPlace = false;
  // No raised event (or one raised in place) and few enough rows for an
  // empty queue: recognised with the queue empty, the rows may run straight
  // from the table.
  bool deferrable = false;
  std::int32_t first = 0;  // its rows, first to last; first 0: none
  std::int32_t last = 0;
  std::int32_t count = 0;
};

// The decoded rows of the action table, valid for one schema generation and
// one set of the kind marks. A row is decoded when it is first asked for, and
// a statement's rows when the fast path first lists the statement as a
// candidate, so that compiling a schema decodes no row that no text takes.
class DecodedRows {
 public:
  bool Holds(const EngineState& s) const;
  // Forgets every decoded row; `s` is the store they will be decoded from.
  void Reset(const EngineState& s);

  // The operation of a row that is decoded: a row of a statement passed to
  // DecodeStatement(), or one asked for through Decoded().
  RowOp op(std::int32_t row) const { return ops_[static_cast<std::size_t>(row)]; }
  // The operation of any row, decoded now if it is not yet.
  RowOp Decoded(const EngineState& s, std::int32_t row) {
    const RowOp known = ops_[static_cast<std::size_t>(row)];
    return known != kUndecoded ? known : DecodeRow(s, row);
  }
  // Decodes statement n's rows unless they are.
  void DecodeStatement(const EngineState& s, std::int32_t n) {
    if (!statements_[static_cast<std::size_t>(n)].decoded) DecodeRowsOf(s, n);
  }
  // What the rows of a statement passed to DecodeStatement() need.
  const StatementRows& statement(std::int32_t n) const { return statements_[static_cast<std::size_t>(n)]; }
  // New at every Reset, for tables made from the decoded rows.
  std::uint64_t stamp() const { return stamp_; }

 private:
  static constexpr RowOp kUndecoded = static_cast<RowOp>(0xff);

  RowOp DecodeRow(const EngineState& s, std::int32_t row);
  void DecodeRowsOf(const EngineState& s, std::int32_t n);

  std::uint64_t schemaGeneration_ = 0;
  std::uint64_t stamp_ = 0;
  std::size_t rows_ = 0;
  std::size_t statementCount_ = 0;
  std::string stateEsc_, event_, lateEvent_, action_;
  std::vector<RowOp> ops_;
  std::vector<StatementRows> statements_;
};

// The store's decoded rows, reset when they no longer hold.
DecodedRows& CurrentDecodedRows(const EngineState& s);

// The depth a state shift asks for: absolute ("A") or relative to the nest's.
inline std::int64_t WantedDepth(const Nest& nest, const ActionRecord& entry) {
  const std::string& kind = entry.kind;
  const bool absolute = kind.size() == 1 && kind[0] == 'A';
  return absolute ? std::int64_t{entry.nestShift} : std::int64_t{nest.depth} + entry.nestShift;
}

// Any state shift, growing the nest if need be; 2064 when the nest would pass
// its limit or the state is unindexed.
void StateShiftInGeneral(EngineState& s, const ActionRecord& entry);
// Inlined for the shifts of every token: a shift within the levels the
// nest has and the depth it has reached is a few stores; any other goes
// through StateShiftInGeneral.
inline void StateShift(EngineState& s, const ActionRecord& entry) {
  Nest& nest = s.nest;
  const std::int64_t wanted = WantedDepth(nest, entry);
  if (wanted < 1 || wanted > s.stats.maxNestDepth || wanted > kMaxNestDepth ||
      static_cast<std::uint64_t>(wanted) >= nest.levels.size() || entry.stateIndex == 0)
    return StateShiftInGeneral(s, entry);
  const auto depth = static_cast<std::int32_t>(wanted);
  if (depth != nest.depth) {
    ++nest.generation;
    nest.depth = depth;
  }
  std::int32_t& level = nest.levels[static_cast<std::size_t>(depth)];
  if (entry.stateIndex != 1 && level != entry.stateIndex) {
    level = entry.stateIndex;
    ++nest.generation;
    NoteNestLevelChanged(nest, depth);
  }
}
// True when StateShift of the entry raises no failure in the current nest.
inline bool ShiftIsSafe(const EngineState& s, const ActionRecord& entry) {
  return entry.stateIndex != 0 && WantedDepth(s.nest, entry) <= kMaxNestDepth;
}
// "&" of text: to the open streams or after the pending break through the
// general output, else straight into the result (and to a bound console
// when output_text_to_console is on).
void OutputText(EngineState& s, std::string_view text);
// True when OutputText goes straight into the result.
inline bool OutputIsDirect(const EngineState& s) {
  return s.interp.pendingBreak.empty() && s.interp.openStreams.empty();
}
// The row's operand is the token itself: operand1 is an empty bare part.
inline bool OperandIsTheToken(const ActionRecord& row) {
  return row.operand1.empty() && OperandModeOf(row.operand1Mode) == OperandMode::Bare;
}
// "U", "L" or "T" into the token: of the token itself when the operand is
// the token, else of operand1.
void ChangeTokenCase(EngineState& s, const ActionRecord& entry);

}  // namespace tralvex
