#include "engine/runtime/cursor.h"

#include "engine/base/engine_state.h"
#include "engine/base/step_gate.h"
#include "engine/schema/schema_chars.h"

namespace tralvex {

std::string SkipTo(const std::string& s) {
  TextCursor& cursor = State().cursor;
  if (s.empty()) return {};
  const std::size_t from = cursor.position < 1 ? 0 : static_cast<std::size_t>(cursor.position - 1);
  if (from >= cursor.text.size()) return {};
  const std::size_t found = cursor.text.find(s, from);
  if (found == std::string::npos) return {};
  cursor.position = static_cast<Pos>(found) + 1;
  return s;
}

std::string SkipBlanks() {
  TextCursor& cursor = State().cursor;
  for (;;) {
    const int c = CurrentChar();
    if (c == ' ' || c == '\t' || c == '\r') {
      Yield();
      ++cursor.position;
      continue;
    }
    if (c == kNoChar) return {};
    if (IsMark(c, State().alphabet.Comment)) return SkipTo("\n");
    return std::string(1, static_cast<char>(c));
  }
}

std::string SkipBlankLines() {
  for (;;) {
    std::string c = SkipBlanks();
    if (c != "\n") return c;
    Yield();
    ++State().cursor.position;
  }
}

}  // namespace tralvex
