#include "engine/project/project_unit.h"

namespace tralvex {

void SetUnitNames(const std::string&) {}
void SetPerFileNames() {}
std::string ResultPathOfFile() { return {}; }
void RecomputeRFile() {}
std::string ParentName() { return {}; }
std::string RParentName() { return {}; }
void ProcessFolder(const std::string&) {}

}  // namespace tralvex
