#pragma once

// The global queue of action records (a stack; the top runs next).

#include <cstdint>
#include <string>

#include "engine/core/engine_state.h"

namespace tralvex {

// Pushes an event record on top (2048 "no space in global-queue" when full).
void QueueEvent(const std::string& text, const std::string& type);
// Inserts an event record at the bottom (2064 when full).
void QueueEventAtBottom(const std::string& text, const std::string& type);
// Empties the queue and the skip mode.
void ClearQueue();
// ClearQueue plus the pending break and the open streams.
void ResetQueueAndOutput();
std::int32_t QueueCount();
// An event record as the engine queues it itself.
ActionRecord MakeEventRecord(const std::string& text, const std::string& type);

}  // namespace tralvex
