/*
 * Builds and edits clusters: ParseCluster reads one through the engine's schema reading, and the
 * other two set parts the compiler supplies itself.
 */
#include "engine/schema/cluster.h"

#include <utility>

#include "engine/schema/compile_host.h"

namespace tralvex {

Cluster ParseCluster(char separator) {
  return WithEngineReading([separator](SchemaReading& r) { return r.ParseCluster(separator); });
}

void SetClusterPart(Cluster& cluster, int i, std::string text) {
  const auto slot = static_cast<std::size_t>(i);
  cluster.parts[slot] = std::move(text);
  // A written mode is kept. count only grows, so setting part 1 of an empty cluster makes count 2
  // and leaves part 0 empty with no mode.
  if (cluster.modes[slot].empty()) cluster.modes[slot].assign(1, 'p');
  if (cluster.count < i + 1) cluster.count = i + 1;
}

Cluster TwoBareParts(std::string first, std::string second) {
  Cluster cluster;
  SetClusterPart(cluster, 0, std::move(first));
  SetClusterPart(cluster, 1, std::move(second));
  return cluster;
}

}  // namespace tralvex
