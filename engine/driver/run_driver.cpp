/*
 * Runs one project unit for the free Go. RunUnit picks disk or screen mode from the disk flag, the
 * text and whether the entry exists, then checks the result root. It repeats RunRound until a
 * round finishes, stops or is abandoned, and writes statistics except when abandoned. Each round
 * resets counters, readies the result folder, drains the queue after an optional "bop", processes
 * the folder or text, then drains again after an optional "eop". "bop" and "eop" are queued only
 * once projectUnitStarted is set, which happens at the end of the first round not stopped. Go
 * catches every exception and saves and shows it.
 */
#include "engine/driver/run_driver.h"

#include <string>
#include <utility>

#include "common/file_io.h"
#include "common/letter_case.h"
#include "common/paths.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/output.h"
#include "engine/base/run_clock.h"
#include "engine/base/file_errors.h"
#include "engine/diagnostics/failure_note.h"
#include "engine/diagnostics/reports.h"
#include "engine/project/project_unit.h"
#include "engine/project/result_tree.h"
#include "engine/project/unit_file.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/global_queue.h"
#include "engine/runtime/interpreter.h"
#include "engine/runtime/variables.h"

namespace tralvex {

namespace {

constexpr const char* kJobDone = "Vantor's job done.";

// p_file and its parts taken from p_source, as at the start of a unit.
void SplitSourceName() {
  UnitNames& unit = State().unit;
  auto [basic, extension] = SplitNameExt(unit.p_source);
  unit.p_basic = basic;
  unit.p_extension = extension;
  // p_file and fileInProgress take the full source name.
  unit.p_file = unit.p_source;
  unit.fileInProgress = unit.p_file;
}

// A failure of the run outside any text: counted, reported, and noted for
// the run's summary line as one that ends the unit.
void ReportRunFailure(const std::string& text) {
  // Counted before the failure is noted and reported.
  ++State().diag.failureReports;
  NoteUnitFailure(kErrEndText, text, State().unit.p_source);
  ReportError(text);
}

// Anything but a folder where the result folder belongs is the user's, not
// ours: it is left as it is and the unit stops (false, after the report).
bool ResultRootIsFree() {
  const std::string& root = State().unit.resultRoot;
  // A missing path and an existing folder both pass; only an existing non-folder stops the unit.
  if (!PathExists(root) || IsFolder(root)) return true;
  ReportRunFailure("File " + root + " must be a folder." + kCrLf + "It is not a result folder: it is left as it is.");
  return false;
}

// Creates the result folder when results are to be saved and opens the
// handle that contained writes go through; false (after the report) when it
// cannot be created.
bool EnsureResultRoot() {
  const EngineState& s = State();
  const std::string& root = s.unit.resultRoot;
  // There is nothing to prepare unless saving was requested as "Y" (Go upper-cases it) and
  // save_file_mode is on.
  if (s.unit.savingRequested != "Y" || !s.settings.save_file_mode) return true;
  if (PathExists(root)) {
    OpenResultTree();
    return true;
  }
  // Success means an empty return from MakeFolder and a folder now at the path; anything else is
  // reported.
  if (MakeFolder(root).empty() && IsFolder(root)) {
    WriteLine(std::string("parent for file/folder ") + kCrLf + root + kCrLf + "has been successfully created ...");
    OpenResultTree();
    return true;
  }
  ReportRunFailure(std::string("Problems when creating destination folder: ") + kCrLf + root + kCrLf +
                   "You may need to create this folder(s) manually.");
  return false;
}

void WriteStatistics() {
  const Statistics& stats = State().stats;
  const RunClock& clock = CurrentRunClock();
  WriteLine("  Maximum nest reached = " + std::to_string(stats.maxNestDepth));
  WriteLine("  Maximum queue reached = " + std::to_string(stats.maxQueue));
  WriteLine("  Dialog number = " + std::to_string(stats.dialogNumber));
  WriteLine("  Files processed = " + std::to_string(stats.filesProcessed));
  WriteLine(std::string("  Total bytes in encountered files ") + "in one project round= " +
            std::to_string(stats.totalBytes));
  // Time since startTick, which RunUnit sets; an elapsed time of 0 gives an empty text.
  WriteLine("  Millisecond(s) elapsed = " + GroupThousands(clock.tickMs() - stats.startTick));
  WriteLine("  " + clock.dateTime());
}

// Abandoned: the result folder could not be made ready (reported, no statistics).
enum class RoundEnd { Finished, Restart, Stopped, Abandoned };

// One round of the unit: "bop", the text or folder, "eop".
RoundEnd RunRound(bool entryIsFolder) {
  EngineState& s = State();
  UnitNames& unit = s.unit;
  unit.p_stop_browsing_project_tree.clear();
  ++unit.p_round;
  // The maximum depth restarts from the current depth each round.
  s.stats.maxNestDepth = s.nest.depth;
  s.stats.maxQueue = 0;
  s.stats.filesProcessed = 0;
  unit.folderDepth = 0;
  unit.p_processed_files.clear();
  // An abandoned round ends before the queue is reset, so no events run.
  if (!EnsureResultRoot()) return RoundEnd::Abandoned;
  unit.p_file = unit.p_source;
  unit.fileInProgress = unit.p_file;

  ResetQueueAndOutput();
  if (s.flags.projectUnitStarted) QueueEvent(unit.p_source, "bop");
  // Cleared before each drain, since command_stop sets it.
  s.flags.endOfText = false;
  Drain();

  // p_stop_browsing_project_tree is cleared at the start of the round, so only a "T" set during
  // the "bop" drain, or skip_project, skips the text or folder pass.
  if (unit.p_stop_browsing_project_tree != "T" && !s.settings.skip_project) {
    s.stats.totalBytes = 0;
    if (entryIsFolder) {
      ProcessFolder(unit.p_source);
      FinishDispatchedFiles();
    } else {
      proc_Dialog_with_Text();
    }
    // When clearFrom is below the predefined count, it moves past the last variable existing now.
    if (s.vars.clearFrom < kPredefinedVariables) s.vars.clearFrom = VariableCount() + 1;
    if (s.flags.stop) return RoundEnd::Stopped;
    unit.p_local_path.clear();
    // The names go back to the entry's own, so the "eop" event sees them.
    SplitSourceName();
    unit.currentResultFolder = unit.resultRoot;
    unit.currentSourceFolder = unit.p_umbrella;
  }

  if (s.flags.projectUnitStarted) QueueEventAtBottom(unit.p_source, "eop");
  // Cleared before the "eop" drain, so only a restart set during that drain gives another round.
  s.flags.restart = false;
  s.flags.endOfText = false;
  Drain();
  if (s.flags.stop) return RoundEnd::Stopped;
  s.flags.projectUnitStarted = true;
  return s.flags.restart ? RoundEnd::Restart : RoundEnd::Finished;
}

void RunUnit(const std::string& entry, const std::string& takeSourceFromDisk) {
  EngineState& s = State();
  UnitNames& unit = s.unit;
  // An empty entry never counts as existing.
  const bool entryExists = !entry.empty() && PathExists(entry);
  SetUnitNames(entry);
  SplitSourceName();
  unit.p_rbasic = unit.p_basic;
  unit.p_rextension = unit.p_extension;
  unit.p_rfile = unit.p_file;
  s.diag.statusLine = "Preparing to compile " + entry + " ... ";

  bool entryIsFolder = false;
  // With "Y", the entry must exist. Otherwise a non-empty screen text wins, then an existing
  // entry, and with neither the unit returns without any output.
  if (UpperCase(takeSourceFromDisk) == "Y") {
    if (!entryExists) {
      WriteLine("File of folder " + entry + kCrLf + "does not exist.");
      return;
    }
    unit.diskMode = true;
  } else if (!s.cursor.text.empty()) {
    unit.diskMode = false;
  } else if (!entryExists) {
    return;
  } else {
    unit.diskMode = true;
  }
  if (unit.diskMode) {
    // The result root is checked, and folder or file is decided, only in disk mode.
    if (!ResultRootIsFree()) return;
    entryIsFolder = IsFolder(entry);
  }

  s.diag.statusLine = "STARTING PROJECT-UNIT " + unit.p_source + "  " + CurrentRunClock().dateTime();
  WriteLine(s.diag.statusLine);
  WriteLine(std::string("RESULT NAME: ") + kCrLf + unit.resultName);
  WriteLine(unit.diskMode ? "processing from disk" : "processing from screen");
  WriteLine("Dialog number = " + std::to_string(s.stats.dialogNumber));
  // save_file_mode is switched on for every unit.
  s.settings.save_file_mode = true;
  unit.p_round = 0;
  s.stats.startTick = CurrentRunClock().tickMs();

  for (;;) {
    // A stop set before a round returns without statistics.
    if (s.flags.stop) return;
    const RoundEnd end = RunRound(entryIsFolder);
    if (end == RoundEnd::Abandoned) return;
    // A stopped round still gets statistics; an abandoned one returns without them.
    if (end == RoundEnd::Stopped) break;
    if (end == RoundEnd::Finished) {
      BlankLineThenLine("TERMINATING PROJECT-UNIT " + unit.p_source);
      unit.fileInProgress = kJobDone;
      break;
    }
    s.diag.statusLine = "RESTARTING PROJECT-UNIT " + unit.p_source;
    WriteLine(s.diag.statusLine);
  }
  WriteStatistics();
}

}  // namespace

std::string GroupThousands(std::int64_t value) {
  // Commas go where the count of digits left is a multiple of 3; for example, 1234567 has 7
  // digits, so commas come before indexes 1 and 4, giving "1,234,567".
  if (value <= 0) return {};
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

void Go(const std::string& entry, std::string text, const std::string& takeSourceFromDisk,
        const std::string& saveResultsToDisk) {
  EngineState& s = State();
  // While stop is set, Go does nothing; the creation sequence clears the flag.
  if (s.flags.stop) return;
  try {
    s.cursor.text = std::move(text);
    s.unit.savingRequested = UpperCase(saveResultsToDisk);
    RunUnit(entry, takeSourceFromDisk);
  } catch (...) {
    // Nothing may reach the caller: the failure is saved and shown in a box.
    try {
      // CaughtError is called while the exception is still being handled; the inner try swallows
      // anything thrown while reporting it.
      const EngineError error = CaughtError();
      s.unit.fileInProgress = kJobDone;
      SaveError(error.number(), error.description());
      ++s.diag.failureReports;
      MessageBoxSavedError("in \"Vantor's FILE/FOLDER-PROJECT-UNIT\" command ... ");
    } catch (...) {
    }
  }
}

}  // namespace tralvex
