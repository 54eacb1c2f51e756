#pragma once

// Character tests on the current text shared by the schema readers, the
// cluster parser and the cursor routines.

#include <string>

#include "engine/base/engine_state.h"

namespace tralvex {

inline constexpr int kNoChar = -1;

// The byte at a 1-based position of the current text, or kNoChar beyond it.
inline int CharAt(Pos position) {
  const std::string& text = State().cursor.text;
  if (position < 1 || position > static_cast<Pos>(text.size())) return kNoChar;
  return static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]);
}

inline int CurrentChar() { return CharAt(State().cursor.position); }

// Alphabet entries are whole texts; a character is the mark only when the
// entry is exactly that one character.
inline bool IsMark(int c, const std::string& mark) {
  return c != kNoChar && mark.size() == 1 && static_cast<unsigned char>(mark[0]) == c;
}

// Ends a bare cluster part: blank, tab, CR or LF.
inline bool IsItemEnd(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace tralvex
