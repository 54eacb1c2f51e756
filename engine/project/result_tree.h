#pragma once

// The engine's writes into the result tree. While containment is on
// (no_change_outside_result), every write of a result, SAVE, MKDI and of a
// disk variable goes through the handle on the result root opened at the
// unit's start, one name at a time and never through a link, so nothing
// lands outside the tree however the tree changes during the run.

#include <string>

#include "common/beneath.h"

namespace tralvex {

// Opens the unit's result tree (results are saved and the root exists) and
// removes the temporaries a killed run left in the root.
void OpenResultTree();
// The result tree while containment is on, opened now when it is not yet;
// null when containment is off or there is no result root. Raises a file
// error when the root cannot be opened.
TreeBeneath* ContainedResultTree();
// One more write of a result, SAVE, MKDI, WOPEN or PUT$ failed or was refused.
void CountFailedWrite();
// write_f of the current file's result; contained while containment is on.
// A failure or refusal is counted and raised; a refusal as 2048, which ends
// the text but does not stop the engine.
void WriteResultFile(const std::string& path, const std::string& text);
// The result folder of the folder being walked (local path below the result
// root): a file in its place is deleted, the folder created, and stray
// temporaries in it removed. A link on the way, or a device, FIFO or socket
// in its place (never deleted), is refused on the console and counted; the
// walk goes on.
void PrepareResultFolder(const std::string& localPath);
// A file a disk variable writes (open(2) flags), opened through the result
// tree; a file with more than one hard link is refused, because writing in
// place would change it under its other names too. Raises on failure.
int OpenInResultTree(const std::string& path, int flags);

}  // namespace tralvex
