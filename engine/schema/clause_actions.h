#pragma once

// The actions of a clause as the compiler records them: the records of a
// nest change and of a written action, appended to the compiled action table.

#include <cstdint>
#include <string>

#include "engine/schema/cluster.h"

namespace tralvex {

// The records of a nest change at the mark c with its list of states.
void AddNestChange(int c, const Cluster& list);

// An action of `kind` as written (or as the reading supplied it), completed
// by the compiler's rules and appended.
void AddWrittenAction(const std::string& kind, Cluster& cluster);

// Appends one action built from a cluster to the current (last) statement.
void AddCompiledAction(const std::string& kind, const Cluster& cluster, std::int32_t nestShift);

}  // namespace tralvex
