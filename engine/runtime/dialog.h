#pragma once

// The text loop and the dialog trace.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/engine_state.h"

namespace tralvex {

void proc_Dialog_with_Text();
void Print_Current_Dialog(bool withQueue);
// If stop is clear: end of text := False, run the queue when it holds
// entries, then reset the queue and output state.
void Drain();
// True when the statement's nest pattern matches the top of the nest.
bool NestPatternMatches(const Nest& nest, const std::vector<std::int32_t>& pattern);

}  // namespace tralvex
