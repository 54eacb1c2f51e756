#pragma once

// The runner's schema diagnostics: --check, the refusal of a schema without
// the end of its free text, and the one-line summary of a failed run.

#include "cli/options.h"

namespace tralvex::cli {

// --check: the diagnostics on standard error (with --verbose, every compiled
// statement's number and place on standard output); 0 without errors, 1 with.
int RunSchemaCheck(const RunnerOptions& o);
// False, after one line on standard error, when the schema file lacks the
// end of its free text.
bool SchemaHasEndOfFreeText(const RunnerOptions& o);
// After the runs: the first failure in one line on standard error, if any.
void PrintFailureSummary(const RunnerOptions& o);

}  // namespace tralvex::cli
