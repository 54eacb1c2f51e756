#pragma once

// Pieces of the schema compiler shared between its files.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/engine_state.h"
#include "engine/schema/compiler.h"

namespace tralvex {

// What the compiler remembers for the report when a clause's actions fail.
struct ClauseContext {
  bool readingActions = false;
  Pos actionStart = 0;
};

enum class ClauseEnd {
  kNextClause,    // the clause ended with its line
  kEndStatement,  // a continued line did not start with a blank
  kStop,          // a stop: leave both loops
};

// Nest-change records: kind "A" (absolute depth) or the state mark.
inline bool IsStateShift(const ActionRecord& record, const Alphabet& alphabet) {
  return (record.kind.size() == 1 && record.kind[0] == Alphabet::kAbsolute) || record.kind == alphabet.StateEsc;
}

// Reads the actions of the current statement's clause up to the end of its line.
ClauseEnd ReadClauseActions(ClauseContext& context);

// The character a numeric type stands for: nullopt when the text is no
// number; an empty text for whole numbers outside 0..255 but within 16 bits;
// numbers beyond 16 bits fail (2064).
std::optional<std::string> CharacterFromCode(const std::string& typeText);

// Resolves the target states of every nest-change record.
void IndexStates();

}  // namespace tralvex
