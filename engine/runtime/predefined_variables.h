#pragma once

// The 40 predefined variables: windows onto engine state.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tralvex {

// Names in index order (element 0 unused). Slot 5 is a single LF, which no
// name can reach because a name holding a LF resolves to "token".
extern const std::array<std::string_view, 41> kPredefinedNames;

// Value of predefined variable 1..40.
std::string ReadPredefined(std::int32_t index);
// Write effect of predefined variable 1..40 (most ignore the assignment).
void WritePredefined(std::int32_t index, const std::string& value);

}  // namespace tralvex
