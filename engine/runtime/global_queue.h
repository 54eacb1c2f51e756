#pragma once

// The global queue of action records (a stack; the top runs next).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"

namespace tralvex {

// Whether `more` entries still fit in the queue (at most kMaxQueue).
inline bool QueueHasRoom(const GlobalQueue& queue, std::size_t more = 1) {
  return queue.entries.size() + more <= static_cast<std::size_t>(kMaxQueue);
}

// Pushes an event record on top (2048 "no space in global-queue" when full).
void QueueEvent(const std::string& text, const std::string& type);
// Inserts an event record at the bottom (2064 when full).
void QueueEventAtBottom(const std::string& text, const std::string& type);
// Empties the queue and the skip mode.
void ClearQueue(GlobalQueue& queue);
// ClearQueue plus the pending break and the open streams.
void ResetQueueAndOutput();
std::int32_t QueueCount();
// An event record as the engine queues it itself.
ActionRecord MakeEventRecord(const std::string& text, const std::string& type);

// A record of its own on top, or at the bottom; the caller tests the limit.
void PushOwnRecord(GlobalQueue& queue, ActionRecord record);
// A record of its own on top, written in place by the caller: a reused
// slot keeps its texts' buffers.
ActionRecord& PushOwnSlot(GlobalQueue& queue);
void InsertOwnRecordAtBottom(GlobalQueue& queue, ActionRecord record);
// Copies of the queued records, bottom first.
std::vector<ActionRecord> QueuedRecords();
// Removes the top entry; its record, when it has its own, is swapped into
// `record` and the result points there, else it points at the row of
// `schema`'s action table.
const ActionRecord* TakeTopEntry(GlobalQueue& queue, const CompiledSchema& schema, ActionRecord& record);
// Removes the top entry unrun.
void DropTopEntry(GlobalQueue& queue);

}  // namespace tralvex
