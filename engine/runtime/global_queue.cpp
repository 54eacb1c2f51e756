/*
 * Keeps the global queue in engine state as a stack of entries, each either naming a row of the
 * compiled schema's action table (a negative owned index) or a slot in the queue's pool of records
 * it owns. Records the engine builds itself go into pool slots: a freed slot is reused before the
 * pool grows, and taking or dropping an entry hands its slot back to freeSlots. The push and
 * insert helpers leave the size limit to their callers, while QueueEvent and QueueEventAtBottom
 * test it and raise.
 */
#include "engine/runtime/global_queue.h"

#include <utility>

#include "engine/base/errors.h"

namespace tralvex {
namespace {

// The most recently freed slot is reused first; with none free the pool grows and the new last
// index is the slot, e.g. a pool of 3 records and no free slots stores the record at index 3.
QueueEntry StoreOwnRecord(GlobalQueue& queue, ActionRecord&& record) {
  if (queue.freeSlots.empty()) {
    queue.owned.push_back(std::move(record));
    return QueueEntry{0, static_cast<std::int32_t>(queue.owned.size()) - 1};
  }
  const std::int32_t slot = queue.freeSlots.back();
  queue.freeSlots.pop_back();
  queue.owned[static_cast<std::size_t>(slot)] = std::move(record);
  return QueueEntry{0, slot};
}

}  // namespace

ActionRecord MakeEventRecord(const std::string& text, const std::string& type) {
  ActionRecord record;
  record.kind = State().alphabet.Event;
  record.operand1 = text;
  record.actionType = type;
  return record;
}

std::int32_t QueueCount() { return static_cast<std::int32_t>(State().queue.entries.size()); }

void PushOwnRecord(GlobalQueue& queue, ActionRecord record) {
  queue.entries.push_back(StoreOwnRecord(queue, std::move(record)));
}

// The returned reference points into the pool vector, so a later growth of the pool can move the
// record it names.
ActionRecord& PushOwnSlot(GlobalQueue& queue) {
  std::int32_t slot = 0;
  if (queue.freeSlots.empty()) {
    queue.owned.emplace_back();
    slot = static_cast<std::int32_t>(queue.owned.size()) - 1;
  } else {
    slot = queue.freeSlots.back();
    queue.freeSlots.pop_back();
  }
  queue.entries.push_back(QueueEntry{0, slot});
  return queue.owned[static_cast<std::size_t>(slot)];
}

// The new entry goes below all others, so it runs only after every entry already queued.
void InsertOwnRecordAtBottom(GlobalQueue& queue, ActionRecord record) {
  queue.entries.insert(queue.entries.begin(), StoreOwnRecord(queue, std::move(record)));
}

std::vector<ActionRecord> QueuedRecords() {
  std::vector<ActionRecord> records;
  const EngineState& s = State();
  for (const QueueEntry& entry : s.queue.entries) records.push_back(EntryRecord(s, entry));
  return records;
}

// The queue must not be empty, as back() on an empty vector is undefined.
const ActionRecord* TakeTopEntry(GlobalQueue& queue, const CompiledSchema& schema, ActionRecord& record) {
  const QueueEntry entry = queue.entries.back();
  queue.entries.pop_back();
  queue.lastTakenAction = entry.action;
  if (entry.owned < 0) return &schema.actions[static_cast<std::size_t>(entry.action)];
  // A swap keeps the slot's buffers for the next record stored there.
  std::swap(record, queue.owned[static_cast<std::size_t>(entry.owned)]);
  queue.freeSlots.push_back(entry.owned);
  return &record;
}

void DropTopEntry(GlobalQueue& queue) {
  const QueueEntry entry = queue.entries.back();
  queue.entries.pop_back();
  if (entry.owned >= 0) queue.freeSlots.push_back(entry.owned);
}

// Differs from QueueEventAtBottom only in placement and error number: 2048 here, 2064 there.
void QueueEvent(const std::string& text, const std::string& type) {
  GlobalQueue& queue = State().queue;
  if (!QueueHasRoom(queue)) RaiseError2048("no space in global-queue");
  PushOwnRecord(queue, MakeEventRecord(text, type));
}

void QueueEventAtBottom(const std::string& text, const std::string& type) {
  GlobalQueue& queue = State().queue;
  if (!QueueHasRoom(queue)) RaiseError2064("no space in global-queue");
  InsertOwnRecordAtBottom(queue, MakeEventRecord(text, type));
}

// The pool and free list are cleared together with the entries, so no entry is left naming a slot
// that no longer exists.
void ClearQueue(GlobalQueue& queue) {
  queue.entries.clear();
  queue.owned.clear();
  queue.freeSlots.clear();
  queue.skipMode.clear();
}

void ResetQueueAndOutput() {
  EngineState& s = State();
  ClearQueue(s.queue);
  s.interp.pendingBreak.clear();
  s.interp.openStreams.clear();
}

}  // namespace tralvex
