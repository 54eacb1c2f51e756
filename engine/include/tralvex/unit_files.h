#pragma once

// Converting the files of a folder unit in several threads. Each thread has
// its own engine store, so a runner may give every worker thread an engine of
// its own: the walk of one engine hands its files to a FileDispatcher, and
// the workers convert them one by one with ConverterEngine::ConvertUnitFile.

#include <cstdint>
#include <string>
#include <vector>

#include "tralvex/export.h"

namespace tralvex {

// What the conversion of files added to a round's statistics.
struct TRALVEX_API UnitFileTotals {
  std::int32_t filesProcessed = 0;
  std::int64_t totalBytes = 0;
  std::int32_t maxNestDepth = 0;
  std::int32_t maxQueue = 0;
  std::int32_t dialogs = 0;         // recognitions made while converting
  std::int32_t failureReports = 0;  // reports that ended a text or stopped it
  std::int32_t failedWrites = 0;    // writes that failed or containment refused
  std::int32_t skippedEntries = 0;  // files that could not be read (also failure reports)

  void Add(const UnitFileTotals& other);
};

// Takes over the files of a folder walk. The walk still creates the result
// folders and raises "bof"/"eof"; instead of converting a file it hands the
// file's folder (p_local_path, relative to the unit's umbrella) and name to
// Dispatch, in walk order. After the walk the engine calls Finish once, which
// returns when every dispatched file is done, and adds the totals it returns
// to the round's statistics, failure count and failed-write count.
class TRALVEX_API FileDispatcher {
 public:
  virtual ~FileDispatcher() = default;
  virtual void Dispatch(const std::string& localPath, const std::string& file) = 0;
  virtual UnitFileTotals Finish() = 0;
};

// What a compiled schema does that ties the conversion of one file to other
// files or to the order of the walk.
struct TRALVEX_API CrossFileUse {
  // Uses that cannot hold when files are converted apart: folder and project
  // events answered by statements, restart_project, stop, disk variables,
  // writes of p_stop_browsing_project_tree, reads of p_processed_files.
  std::vector<std::string> orderBound;
  // Variables that actions both write and read, that no "bot" statement
  // assigns, while p_clear_variables_at_eot is off: they may carry a value
  // from one file into the next.
  std::vector<std::string> carriedVariables;
  // SAVE and MKDI: files named by the schema, which two files may share.
  std::vector<std::string> namedWrites;
};

}  // namespace tralvex
