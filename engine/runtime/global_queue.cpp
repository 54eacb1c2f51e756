#include "engine/runtime/global_queue.h"

#include "engine/diagnostics/errors.h"

namespace tralvex {

ActionRecord MakeEventRecord(const std::string& text, const std::string& type) {
  ActionRecord record;
  record.kind = State().alphabet.Event;
  record.operand1 = text;
  record.actionType = type;
  return record;
}

std::int32_t QueueCount() { return static_cast<std::int32_t>(State().queue.entries.size()); }

void QueueEvent(const std::string& text, const std::string& type) {
  auto& entries = State().queue.entries;
  if (entries.size() + 1 > static_cast<std::size_t>(kMaxQueue)) RaiseError2048("no space in global-queue");
  entries.push_back(MakeEventRecord(text, type));
}

void QueueEventAtBottom(const std::string& text, const std::string& type) {
  auto& entries = State().queue.entries;
  if (entries.size() + 1 > static_cast<std::size_t>(kMaxQueue)) RaiseError2064("no space in global-queue");
  entries.insert(entries.begin(), MakeEventRecord(text, type));
}

void ClearQueue() {
  State().queue.entries.clear();
  State().queue.skipMode.clear();
}

void ResetQueueAndOutput() {
  ClearQueue();
  State().interp.pendingBreak.clear();
  State().interp.openStreams.clear();
}

}  // namespace tralvex
