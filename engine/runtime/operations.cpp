#include "engine/runtime/operations.h"

namespace tralvex {

bool PerformOperation(const std::string& name, const std::string&, const std::string&) { return name.empty(); }

}  // namespace tralvex
