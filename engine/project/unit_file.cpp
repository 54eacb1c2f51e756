#include "engine/project/unit_file.h"

#include <fcntl.h>
#include <limits.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "common/descriptor.h"
#include "common/file_io.h"
#include "common/file_system.h"
#include "common/letter_case.h"
#include "common/paths.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/run_clock.h"
#include "engine/base/file_errors.h"
#include "engine/diagnostics/reports.h"
#include "engine/project/project_unit.h"
#include "engine/project/result_tree.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/global_queue.h"

namespace tralvex {

namespace {

// The engine store as the schema compilation left it, without the sinks,
// the disk variables and the failure count, which stay as they are. The
// failure notes are restored too, so that after a file the first failure
// note is that file's own.
struct CompiledState {
  Alphabet alphabet;
  Settings settings;
  RunFlags flags;
  CompiledSchema schema;
  Nest nest;
  GlobalQueue queue;
  TextCursor cursor;
  InterpreterState interp;
  VariableStore vars;
  UnitNames unit;
  Statistics stats;
  std::int32_t savedNumber = 0;
  std::string savedDescription;
  FailureNote firstFailure;
  FailureNote pendingEvent;
};

// The result folder made last, in which result tree: the next file of that
// folder need not make it again.
struct MadeFolder {
  std::weak_ptr<TreeBeneath> tree;
  std::string localPath;
};

// What the store keeps from one file to the next (EngineState::unitFiles).
struct UnitFileMemory {
  std::optional<CompiledState> compiled;
  MadeFolder lastMade;
};

UnitFileMemory& Memory(EngineState& s) {
  if (!s.unitFiles) s.unitFiles = std::make_shared<UnitFileMemory>();
  return *static_cast<UnitFileMemory*>(s.unitFiles.get());
}

void KeepCompiledState(std::optional<CompiledState>& compiled) {
  const EngineState& s = State();
  compiled = CompiledState{s.alphabet, s.settings, s.flags, s.schema, s.nest, s.queue, s.cursor, s.interp,
                           s.vars,     s.unit,     s.stats, s.diag.savedNumber, s.diag.savedDescription,
                           s.diag.firstFailure, s.diag.pendingEvent};
  compiled->cursor.text.clear();
}

// Generations only grow, so that no index cached for a later state is
// taken for the restored one; the schema is copied only when it changed.
void RestoreCompiledState(const CompiledState& c) {
  EngineState& s = State();
  s.alphabet = c.alphabet;
  const std::uint64_t settingsGeneration = s.settings.generation;
  s.settings = c.settings;
  s.settings.generation = settingsGeneration + 1;
  s.flags = c.flags;
  if (s.schema.generation != c.schema.generation) {
    const std::uint64_t schemaGeneration = s.schema.generation;
    s.schema = c.schema;
    s.schema.generation = schemaGeneration + 1;
  }
  const std::uint64_t nestGeneration = s.nest.generation;
  s.nest = c.nest;
  s.nest.generation = nestGeneration + 1;
  s.queue = c.queue;
  s.cursor = c.cursor;
  s.interp = c.interp;
  if (s.vars.names.size() != c.vars.names.size()) {
    s.vars = c.vars;
  } else {
    s.vars.values = c.vars.values;
    s.vars.hasValue = c.vars.hasValue;
    s.vars.perLevel = c.vars.perLevel;
    s.vars.compileBoundary = c.vars.compileBoundary;
    s.vars.textStartCount = c.vars.textStartCount;
    s.vars.clearFrom = c.vars.clearFrom;
    s.vars.lookupVariable = c.vars.lookupVariable;
    s.vars.lookupPosition = c.vars.lookupPosition;
  }
  s.unit = c.unit;
  s.stats = c.stats;
  s.diag.savedNumber = c.savedNumber;
  s.diag.savedDescription = c.savedDescription;
  s.diag.firstFailure = c.firstFailure;
  s.diag.pendingEvent = c.pendingEvent;
}

std::int32_t FolderDepthOf(const std::string& localPath) {
  if (localPath.empty()) return 0;
  return 1 + static_cast<std::int32_t>(std::count(localPath.begin(), localPath.end(), Separator(kNativeStyle)));
}

// The source folder of a file whose path is too long to open whole, opened
// one name at a time from the unit's umbrella (links followed, as the walk
// follows them); invalid when a name cannot be opened.
Descriptor OpenFolderByNames(const std::string& umbrella, const std::string& localPath) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  Descriptor folder(Files().OpenAt(AT_FDCWD, umbrella.empty() ? "." : umbrella.c_str(), kFlags, 0));
  const char separator = Separator(kNativeStyle);
  for (std::size_t begin = 0; folder.valid() && begin < localPath.size();) {
    const std::size_t end = std::min(localPath.find(separator, begin), localPath.size());
    const std::string name = localPath.substr(begin, end - begin);
    if (!name.empty()) folder = Descriptor(Files().OpenAt(folder.get(), name.c_str(), kFlags, 0));
    begin = end + 1;
  }
  return folder;
}

}  // namespace

void BindFileDispatcher(FileDispatcher* dispatcher) { State().fileDispatcher = dispatcher; }

void ConvertWalkedFile(const std::string& file) {
  EngineState& s = State();
  UnitNames& u = s.unit;
  u.p_file = file;
  if (s.fileDispatcher == nullptr) {
    const OpenedSourceFile source(u.walkFolder, file, FolderWithSlash(u.p_umbrella, u.p_local_path) + file);
    if (!source.skipped()) proc_Dialog_with_Text();
    return;
  }
  s.fileDispatcher->Dispatch(s.unit.p_local_path, file);
}

void FinishDispatchedFiles() {
  EngineState& s = State();
  if (s.fileDispatcher == nullptr) return;
  const UnitFileTotals totals = s.fileDispatcher->Finish();
  s.stats.filesProcessed += totals.filesProcessed;
  s.stats.totalBytes += totals.totalBytes;
  s.stats.maxNestDepth = std::max(s.stats.maxNestDepth, totals.maxNestDepth);
  s.stats.maxQueue = std::max(s.stats.maxQueue, totals.maxQueue);
  s.stats.dialogNumber += totals.dialogs;
  s.diag.failureReports += totals.failureReports;
  s.diag.failedWrites += totals.failedWrites;
  s.diag.skippedEntries += totals.skippedEntries;
}

UnitFileTotals ConvertUnitFile(const std::string& entry, const std::string& localPath, const std::string& file,
                               const std::string& saveResultsToDisk) {
  EngineState& s = State();
  // The result tree stays open from one file of the unit to the next, as it
  // does for a walk.
  std::shared_ptr<TreeBeneath> openTree = std::move(s.unit.resultTree);
  UnitFileMemory& memory = Memory(s);
  if (memory.compiled) {
    RestoreCompiledState(*memory.compiled);
  } else {
    KeepCompiledState(memory.compiled);
  }
  const std::int32_t reportsBefore = s.diag.failureReports;
  const std::int32_t failedWritesBefore = s.diag.failedWrites;
  const std::int32_t skippedBefore = s.diag.skippedEntries;
  const std::int32_t dialogsBefore = s.stats.dialogNumber;
  UnitNames& u = s.unit;
  Descriptor deepFolder;
  try {
    s.cursor.text.clear();
    u.savingRequested = UpperCase(saveResultsToDisk);
    SetUnitNames(entry);
    if (openTree && openTree->root() == u.resultRoot) u.resultTree = std::move(openTree);
    u.diskMode = true;
    s.settings.save_file_mode = true;
    u.p_round = 1;
    u.p_stop_browsing_project_tree.clear();
    u.p_processed_files.clear();
    u.folderDepth = FolderDepthOf(localPath);
    u.p_local_path = localPath;
    u.p_file = file;
    s.stats.maxNestDepth = s.nest.depth;
    s.stats.maxQueue = 0;
    s.stats.filesProcessed = 0;
    s.stats.totalBytes = 0;
    s.diag.statusLine = "STARTING PROJECT-UNIT " + u.p_source + "  " + CurrentRunClock().dateTime();
    ResetQueueAndOutput();
    s.flags.endOfText = false;
    // A walk has made the folder already; a file converted on its own makes
    // the result root by its path (unless its tree is open) and the folder
    // through the result tree, once for the files of a folder in a row.
    MadeFolder& lastMade = memory.lastMade;
    const bool made = u.resultTree && lastMade.tree.lock() == u.resultTree && lastMade.localPath == localPath;
    if (u.savingRequested == "Y" && !made) {
      std::string error = u.resultTree ? std::string() : MakeFolder(u.resultRoot);
      if (error.empty()) error = MakeFolderInResult(ConcatPath(u.resultRoot, localPath), ContainedResultTree());
      if (!error.empty()) RaiseError2048(error);
      lastMade = MadeFolder{u.resultTree, localPath};
    }
    // The file is opened by its path, or through its folder's handle where
    // the path is too long to open whole.
    const std::string path = FolderWithSlash(u.p_umbrella, localPath) + file;
    if (path.size() >= PATH_MAX) deepFolder = OpenFolderByNames(u.p_umbrella, localPath);
    const OpenedSourceFile source(deepFolder.valid() ? deepFolder.get() : AT_FDCWD,
                                  deepFolder.valid() ? file : path, path);
    if (!source.skipped()) proc_Dialog_with_Text();
  } catch (...) {
    // As in Go: the failure is saved and shown, and never reaches the caller.
    try {
      const EngineError error = CaughtError();
      SaveError(error.number(), error.description());
      ++s.diag.failureReports;
      MessageBoxSavedError("in \"Vantor's FILE/FOLDER-PROJECT-UNIT\" command ... ");
    } catch (...) {
    }
  }
  u.walkFolder = -1;
  UnitFileTotals totals;
  totals.filesProcessed = s.stats.filesProcessed;
  totals.totalBytes = s.stats.totalBytes;
  totals.maxNestDepth = s.stats.maxNestDepth;
  totals.maxQueue = s.stats.maxQueue;
  totals.dialogs = s.stats.dialogNumber - dialogsBefore;
  totals.failureReports = s.diag.failureReports - reportsBefore;
  totals.failedWrites = s.diag.failedWrites - failedWritesBefore;
  totals.skippedEntries = s.diag.skippedEntries - skippedBefore;
  return totals;
}

void ForgetCompiledState() { State().unitFiles.reset(); }

void UnitFileTotals::Add(const UnitFileTotals& other) {
  filesProcessed += other.filesProcessed;
  totalBytes += other.totalBytes;
  maxNestDepth = std::max(maxNestDepth, other.maxNestDepth);
  maxQueue = std::max(maxQueue, other.maxQueue);
  dialogs += other.dialogs;
  failureReports += other.failureReports;
  failedWrites += other.failedWrites;
  skippedEntries += other.skippedEntries;
}

}  // namespace tralvex
