#pragma once

// The action interpreter: runs the global queue's entries.

#include <string>
#include <string_view>

#include "engine/base/engine_state.h"

namespace tralvex {

// Runs queued entries until the queue is empty or the text must end.
void proc_Queue(EngineState& s);
// A line break plus the indentation of the current nest.
std::string ComputePendingBreak(const EngineState& s);

// An entry's operands after expansion: "V" operands are expanded into the
// owned buffers and then count as "P"; the others are the entry's own texts.
struct Operands {
  const std::string* op1 = nullptr;
  const std::string* op2 = nullptr;
  std::string_view mode1;
  std::string_view mode2;
  std::string expanded1;
  std::string expanded2;
};

void PrepareOperands(const ActionRecord& entry, Operands& operands);

}  // namespace tralvex
