#include "engine/schema/compiler.h"

#include "engine/core/engine_state.h"

namespace tralvex {

void CompileSchema() {}
std::int32_t FindState(const std::string& name) {
  auto it = State().schema.stateIndex.find(name);
  return it == State().schema.stateIndex.end() ? 0 : it->second;
}
Cluster ParseCluster(char) { return {}; }
void AddCompiledAction(const std::string&, const Cluster&, std::int32_t) {}

}  // namespace tralvex
