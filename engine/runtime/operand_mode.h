#pragma once

// How an action's operand is written: a bare part ("p"), a quoted literal
// ("P") or a quoted text whose escapes are expanded at run time ("V").
// Records keep the letter; decoded rows keep the number.

#include <cstdint>
#include <string>
#include <string_view>

namespace tralvex {

enum class OperandMode : std::uint8_t {
  Bare,      // "p"
  Quoted,    // "P"
  Expanded,  // "V"
  Other,     // anything else a record may hold
};

// The letters records hold.
inline const std::string kBareMode = "p";
inline const std::string kQuotedMode = "P";

inline OperandMode OperandModeOf(std::string_view mode) {
  if (mode.size() != 1) return OperandMode::Other;
  switch (mode[0]) {
    case 'p': return OperandMode::Bare;
    case 'P': return OperandMode::Quoted;
    case 'V': return OperandMode::Expanded;
    default: return OperandMode::Other;
  }
}

}  // namespace tralvex
