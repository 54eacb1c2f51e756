#pragma once

// What immediate actions do when the compiler meets them (the reading of
// them is in schema_reading.h).

#include "engine/schema/cluster.h"
#include "engine/schema/schema_reading.h"

namespace tralvex {

// Runs the immediate action at the current position (on the mark).
int RunImmediateAction();

// The schema end marker: queues the start events when the schema was read
// in the state "-schema".
int RunEndMarker();
// A single immediate command: an operation, else a setting.
int RunImmediateCommand(const Cluster& cluster);
// A program-block line: a command action of the statement compiled last.
void AddProgramLine(const Cluster& line);

}  // namespace tralvex
