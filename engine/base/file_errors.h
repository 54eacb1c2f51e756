#pragma once

// File operations that fail with the engine's numbered failures: the host's
// error codes (from common/file_io.h and the file system) worded as numbers
// and descriptions, with the failing step as context.

#include <cstdint>
#include <string>

#include "common/file_io.h"
#include "common/paths.h"
#include "tralvex/file_errors.h"

namespace tralvex {

class TreeBeneath;

// The failure's numbered error with its context appended to the description.
EngineError FileError(const FileFailure& failure);
// Raises a failed replace (ReplaceFileAt) as write_f does; nothing on success.
void RaiseReplaceFailure(const ReplaceOutcome& outcome, const std::string& path);
// MakeFolder for a path written in the given style.
std::string MakeFolder(const std::string& path, PathStyle style);
// With a result tree (containment on), the path must lie below its root by
// name and is made through the tree's handle: a link on the way refuses the
// write ("Attempt to work with unit ..."). Without one, plain MakeFolder.
std::string MakeFolderInResult(const std::string& path, TreeBeneath* resultTree);
// The same for a saved file: its folder is made, then write_f's atomic
// replace; a failure comes back as "Exception ... when saving file with name: ...".
std::string SaveFileInResult(const std::string& path, const std::string& text, TreeBeneath* resultTree);
// Length in bytes; raises EngineError 53 "File not found" when missing.
std::int64_t FileLength(const std::string& path);

}  // namespace tralvex
