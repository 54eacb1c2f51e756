#pragma once

#include <string>

namespace tralvex {

// Runs a named operation on schema variables; False when the name's first
// character is no operator (the caller then tries the settings commands).
bool PerformOperation(const std::string& name, const std::string& operand2, const std::string& mode2);

// Whether PerformOperation carries out a name (empty, or an operator first).
bool IsOperationName(const std::string& name);

}  // namespace tralvex
