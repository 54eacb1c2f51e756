#pragma once

// Checks of a compiled schema against what the compiler noted about where
// it was written (SchemaPlaces): mistakes that compile without a failure
// but show up late, or never, in a run.

#include <string>
#include <vector>

#include "engine/base/schema_places.h"

namespace tralvex {

struct SchemaFinding {
  SourcePlace place;
  bool error = false;
  std::string message;
};

// Findings for the statements and actions written in schema files (the
// built-in text is left out), in no particular order. When compilation
// stopped early (`complete` false) the checks that need every statement,
// reachability and the end of the text, are left out.
std::vector<SchemaFinding> AnalyseCompiledSchema(bool complete);

}  // namespace tralvex
