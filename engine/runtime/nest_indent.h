#pragma once

// The indent of a line break: one indent text per indenting level of the
// nest. The counts are running sums over the levels, kept valid up to a mark
// that a changed level lowers, so a break a million levels deep costs no walk
// over the nest unless the levels below it changed.

#include <cstdint>

#include "engine/base/engine_state.h"

namespace tralvex {

// Call after writing level `level` of the nest.
inline void NoteNestLevelChanged(Nest& nest, std::int32_t level) {
  if (level <= nest.indentCountsValid) nest.indentCountsValid = level - 1;
}

// The number of indent texts a line break gets at the current depth.
std::int32_t IndentingLevels();

}  // namespace tralvex
