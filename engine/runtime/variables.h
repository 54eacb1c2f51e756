#pragma once

// Schema variables and the 40 predefined variables.

#include <cstdint>
#include <string>

namespace tralvex {

void InitVariables();
std::string GetVariable(const std::string& name);
void SetVariable(const std::string& name, const std::string& value);
void SetVariableAt(std::int32_t index, const std::string& value);
std::int32_t IndexOf(const std::string& name);
std::int32_t IndexOfExact(const std::string& name);
std::int32_t IndexMayCreate(const std::string& name);
std::int32_t IndexForWrite(const std::string& name);
std::string NameAt(std::int32_t index);
void AppendToStreams(const std::string& text);
void ClearVariablesFrom(const std::string& start);
// Name resolution: empty -> "token", 32-character cut, "$" indirection.
std::string ResolveName(const std::string& name);
std::int32_t VariableCount();
// The stored value of a variable (not the predefined engine state).
const std::string& StoredValue(std::int32_t index);

}  // namespace tralvex
