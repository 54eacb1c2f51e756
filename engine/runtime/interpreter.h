#pragma once

#include <string>

namespace tralvex {

// Runs queued entries until the queue is empty or the text must end.
void proc_Queue();
// A line break plus the indentation of the current nest.
std::string ComputePendingBreak();

}  // namespace tralvex
