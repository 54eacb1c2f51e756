#pragma once

// The schema compiler: statements, clusters, event patterns, actions and
// nest changes, appended to the compiled schema.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tralvex {

struct Cluster {
  std::array<std::string, 4> parts;  // at least four entries; unwritten ones empty
  std::array<std::string, 4> modes;  // "p", "P", "V"; empty when unwritten
  std::vector<std::string> extraParts;  // parts beyond the fourth (ignored by actions)
  int count = 0;
};

// Compiles the current text from the current position.
void CompileSchema();
// Registry lookup; 0 when absent.
std::int32_t FindState(const std::string& name);
// Appends a name to the registry and returns its index; fails (9) beyond
// the registry's 1,012 names.
std::int32_t RegisterState(const std::string& name);
// Reads one cluster at the current position and moves behind it.
Cluster ParseCluster(char separator);
// Appends one action built from a cluster to the current (last) statement.
void AddCompiledAction(const std::string& kind, const Cluster& cluster, std::int32_t nestShift);

}  // namespace tralvex
