#include "engine/runtime/interpreter.h"

namespace tralvex {

void proc_Queue() {}
std::string ComputePendingBreak() { return "\r\n"; }

}  // namespace tralvex
