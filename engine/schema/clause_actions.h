#pragma once

// The actions of a clause: read from the schema text and appended to the
// compiled action table.

#include <cstdint>
#include <string>

#include "engine/base/engine_state.h"
#include "engine/schema/cluster.h"

namespace tralvex {

// What the compiler remembers for the report when a clause's actions fail.
struct ClauseContext {
  bool readingActions = false;
  Pos actionStart = 0;
};

enum class ClauseEnd {
  kNextClause,    // the clause ended with its line
  kEndStatement,  // a continued line did not start with a blank
  kStop,          // a stop: leave both loops
};

// Reads the actions of the current statement's clause up to the end of its line.
ClauseEnd ReadClauseActions(ClauseContext& context);

// Appends one action built from a cluster to the current (last) statement.
void AddCompiledAction(const std::string& kind, const Cluster& cluster, std::int32_t nestShift);

}  // namespace tralvex
