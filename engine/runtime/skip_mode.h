#pragma once

// What a comparison leaves for the next pass of the action interpreter: the
// queue's skip mode "" (run the next entry), "1" (run it and drop the one
// after it) or "2" (drop it unrun). The queue keeps the text, which schemas
// and tests see; the interpreter decides on the number.

#include <cstdint>
#include <string_view>

namespace tralvex {

enum class SkipMode : std::uint8_t {
  None,      // ""
  DropNext,  // "1"
  DropTop,   // "2"
};

inline SkipMode SkipModeOf(std::string_view mode) {
  if (mode == "1") return SkipMode::DropNext;
  if (mode == "2") return SkipMode::DropTop;
  return SkipMode::None;
}

}  // namespace tralvex
