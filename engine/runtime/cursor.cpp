/*
 * Moves the current text's cursor: SkipTo by a plain search from the 1-based position, and the
 * blank skips through the engine's schema reading.
 */
#include "engine/runtime/cursor.h"

#include "engine/base/engine_state.h"
#include "engine/schema/compile_host.h"

namespace tralvex {

std::string SkipTo(const std::string& s) {
  TextCursor& cursor = State().cursor;
  // Returns empty and leaves the position unchanged for an empty pattern, a position past the end,
  // or no match. For example, a match at index 5 sets the position to 6.
  if (s.empty()) return {};
  const std::size_t from = cursor.position < 1 ? 0 : static_cast<std::size_t>(cursor.position - 1);
  if (from >= cursor.text.size()) return {};
  const std::size_t found = cursor.text.find(s, from);
  if (found == std::string::npos) return {};
  cursor.position = static_cast<Pos>(found) + 1;
  return s;
}

std::string SkipBlanks() {
  return WithEngineReading([](SchemaReading& r) { return r.SkipBlanks(); });
}

std::string SkipBlankLines() {
  return WithEngineReading([](SchemaReading& r) { return r.SkipBlankLines(); });
}

}  // namespace tralvex
