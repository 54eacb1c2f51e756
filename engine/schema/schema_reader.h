#pragma once

// The four routines that move the compiler from one schema item to the
// next, on the current text at the current position (the reading is
// schema_reading.h; immediate actions met on the way run).

#include "engine/schema/schema_reading.h"

namespace tralvex {

// A character code (left at the position), 10, 13 or 9.
int NextSchemaChar();
ReadResult ReadSchemaChar();
ReadResult SkipBetweenItems();
int SkipSchemaLines();

}  // namespace tralvex
