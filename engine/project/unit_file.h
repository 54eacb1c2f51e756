#pragma once

// One file of a folder unit converted on its own, and the hand-over of a
// walk's files to a FileDispatcher (tralvex/unit_files.h).

#include <string>

#include "tralvex/unit_files.h"

namespace tralvex {

// Binds the dispatcher that takes over the files of the store's walks
// (nullptr: the walk converts its files itself).
void BindFileDispatcher(FileDispatcher* dispatcher);
// The walk's current file (p_file in the current folder): handed to the
// dispatcher when one is bound, else converted at once.
void ConvertWalkedFile(const std::string& file);
// After a walk: waits for the dispatched files and adds their totals to the
// round's statistics and failure count.
void FinishDispatchedFiles();

// Converts the file `file` of the folder `localPath` (relative to the
// unit's umbrella) of the folder unit `entry`, as the walk of Go would, but
// starting from the state that the schema compilation left: the first call
// after an engine's creation keeps that state, every call restores it.
UnitFileTotals ConvertUnitFile(const std::string& entry, const std::string& localPath, const std::string& file,
                               const std::string& saveResultsToDisk);
// Forgets the kept state (engine creation).
void ForgetCompiledState();

}  // namespace tralvex
