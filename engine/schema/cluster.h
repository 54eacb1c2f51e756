#pragma once

// A cluster: the parts of an event pattern or an action, separated by the
// cluster separator, each bare ("p"), quoted ("P") or to be expanded ("V").

#include <array>
#include <string>
#include <vector>

namespace tralvex {

struct Cluster {
  std::array<std::string, 4> parts;  // at least four entries; unwritten ones empty
  std::array<std::string, 4> modes;  // "p", "P", "V"; empty when unwritten
  std::vector<std::string> extraParts;  // parts beyond the fourth (ignored by actions)
  int count = 0;
};

// Reads one cluster of the current text at the current position and moves
// behind it.
Cluster ParseCluster(char separator);

// Sets a part the compiler supplies itself (i < 4); unwritten parts become bare.
void SetClusterPart(Cluster& cluster, int i, std::string text);
Cluster TwoBareParts(std::string first, std::string second);

}  // namespace tralvex
