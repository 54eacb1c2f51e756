#pragma once

// Whole-file reading and writing, folders, and result-tree writes.
// Helpers that fail in an expected way return an error text (empty =
// success); read_f never fails; write_f and FileLength raise EngineError.

#include <cstdint>
#include <string>

#include "common/atomic_replace.h"
#include "common/paths.h"
#include "tralvex/engine_error.h"

namespace tralvex {

class TreeBeneath;

// The whole file; empty when missing, not a regular file or unreadable. Never raises.
std::string read_f(const std::string& path);
// read_f of a name (or relative path) inside an open folder.
std::string ReadFileAt(int folder, const std::string& name);
// Replaces the file's content atomically (a temporary file beside it is
// renamed over it), so a failure leaves the old file as it was; nothing when
// path or text is empty. Only a regular file is replaced: a folder, device,
// FIFO or socket named as the target is refused. Raises the file failure
// with the failing step's context appended to its description.
void write_f(const std::string& path, const std::string& text);
// Raises a failed replace (ReplaceFileAt) as write_f does; nothing on success.
void RaiseReplaceFailure(const ReplaceOutcome& outcome, const std::string& path);
// Error text: number, blank, description.
std::string DeleteFile(const std::string& path);
// Creates the folder and every missing parent; a file in the way is deleted.
std::string MakeFolder(const std::string& path, PathStyle style = kNativeStyle);
// With a result tree (containment on), the path must lie below its root by
// name and is made through the tree's handle: a link on the way refuses the
// write ("Attempt to work with unit ..."). Without one, plain MakeFolder.
std::string MakeFolderInResult(const std::string& path, TreeBeneath* resultTree);
// The same for a saved file: its folder is made, then write_f's atomic
// replace; a failure comes back as "Exception ... when saving file with name: ...".
std::string SaveFileInResult(const std::string& path, const std::string& text, TreeBeneath* resultTree);
// Absolute, with "." and ".." resolved by name, never through a link.
std::string NormalizedPath(const std::string& path);
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
// Length in bytes; raises EngineError 53 "File not found" when missing.
std::int64_t FileLength(const std::string& path);
// The engine's numbered file failure for a host error code (errno). A name
// that is not found is a missing file, or with forFolder a missing path.
EngineError FileError(int errorCode, bool forFolder = false);

}  // namespace tralvex
