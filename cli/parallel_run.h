#pragma once

// Converting a SOURCE folder with several engines, one per worker thread
// (--jobs), or only the files of a list (--files-from).

#include <optional>

#include "cli/files_from.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/ordered_console.h"
#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"

namespace tralvex::cli {

// The runner converts the source folder with workers: --jobs other than 1,
// or --files-from.
bool UsesWorkers(const RunnerOptions& o);

// Workers that --jobs asks for: 0 means one per core.
unsigned WorkerCount(unsigned jobs);

// After the schema is compiled by `engine`: exit status 2, after one line on
// standard error, when the schema relies on what cannot hold while files
// are converted apart; a warning line for what may differ; else kExitOk.
int CheckCrossFileUse(ConverterEngine& engine);

struct WorkerRun {
  int status = kExitOk;
  // The first failure of the first file in walk order that a failure report
  // ended, for the run's summary line.
  std::optional<FailureSummary> firstFailure;
};

// Walks the source folder with `engine` (bound to `console`), whose compiled
// schema has passed CheckCrossFileUse, and converts its files (only those of
// `shard` when there is one) with worker engines; a signal that stops
// `engine` stops the workers too. Exit status 2, after one line on standard
// error, when no worker thread could be started.
WorkerRun ConvertFolderWithWorkers(const RunnerOptions& o, ConverterEngine& engine, OrderedConsole& console,
                                   const StopOnSignal& interrupt, const FileList* shard);

}  // namespace tralvex::cli
