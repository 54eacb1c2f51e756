#pragma once

// The runner's schema diagnostics: --check, the refusal of a schema without
// the end of its free text, and the one-line summary of a failed run.

#include <optional>

#include "cli/options.h"
#include "tralvex/schema_check.h"

namespace tralvex::cli {

// --check: the diagnostics on standard error (with --verbose, every compiled
// statement's number and place on standard output); 0 without errors, 1 with.
int RunSchemaCheck(const RunnerOptions& o);
// False, after one line on standard error, when the schema file lacks the
// end of its free text.
bool SchemaHasEndOfFreeText(const RunnerOptions& o);
// After the runs: the failure `f` (the run's first) in one line on standard
// error, if any.
void PrintFailureSummary(const RunnerOptions& o, const std::optional<FailureSummary>& f);

}  // namespace tralvex::cli
