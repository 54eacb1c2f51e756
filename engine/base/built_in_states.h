#pragma once

// The states every schema has: registered at creation in this order, ahead
// of the states a schema names.

#include <array>
#include <cstdint>
#include <string_view>

namespace tralvex {

// ORDER: kBuiltInStateNames.
enum class BuiltInState : std::int32_t {
  Any = 1,           // "-": in a nest pattern, any state
  Star = 2,          // "*"
  Root = 3,          // "-r": the bottom of the nest while a text runs
  Schema = 4,        // "-schema": the state in which schema text compiles
  Indenting = 5,     // "-s": each level in this state indents a line break
  NonSpecified = 6,  // "-n": stands for a target state that has no statements
};

// The registry's first entries, by state number (element 0 unused).
inline constexpr std::array<std::string_view, 7> kBuiltInStateNames{"", "-", "*", "-r", "-schema", "-s", "-n"};

// The state number, as the registry and the nest hold it.
constexpr std::int32_t StateNumber(BuiltInState state) { return static_cast<std::int32_t>(state); }
constexpr std::string_view StateName(BuiltInState state) {
  return kBuiltInStateNames[static_cast<std::size_t>(StateNumber(state))];
}

}  // namespace tralvex
