#include "engine/runtime/variables.h"

#include "engine/core/engine_state.h"

namespace tralvex {

void InitVariables() {}
std::string GetVariable(const std::string&) { return {}; }
void SetVariable(const std::string&, const std::string&) {}
void SetVariableAt(std::int32_t, const std::string&) {}
std::int32_t IndexOf(const std::string&) { return 0; }
std::int32_t IndexOfExact(const std::string&) { return 0; }
std::int32_t IndexMayCreate(const std::string&) { return 0; }
std::int32_t IndexForWrite(const std::string&) { return 0; }
std::string NameAt(std::int32_t) { return {}; }
void AppendToStreams(const std::string&) {}
void ClearVariablesFrom(const std::string&) {}
std::string ResolveName(const std::string& name) { return name.empty() ? "token" : name; }
std::int32_t VariableCount() { return static_cast<std::int32_t>(State().vars.names.size()) - 1; }
const std::string& StoredValue(std::int32_t index) { return State().vars.values.at(static_cast<std::size_t>(index)); }

}  // namespace tralvex
