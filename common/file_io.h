#pragma once

// Whole-file reading and writing, folders, and result-tree writes.
// Helpers that fail in an expected way return an error text (empty =
// success); read_f never fails; write_f and FileLength raise EngineError.

#include <cstdint>
#include <string>

#include "common/paths.h"
#include "tralvex/engine_error.h"

namespace tralvex {

// The whole file; empty when missing, not a regular file or unreadable. Never raises.
std::string read_f(const std::string& path);
// Replaces the file's content atomically (a temporary file beside it is
// renamed over it), so a failure leaves the old file as it was; nothing when
// path or text is empty. Raises the file failure with the failing step's
// context appended to its description.
void write_f(const std::string& path, const std::string& text);
// Error text: number, blank, description.
std::string DeleteFile(const std::string& path);
// Creates the folder and every missing parent; a file in the way is deleted.
std::string MakeFolder(const std::string& path, PathStyle style = kNativeStyle);
std::string MakeFolderInResult(const std::string& path, const std::string& resultRoot, bool noChangeOutsideResult);
std::string SaveFileInResult(const std::string& path, const std::string& text, const std::string& resultRoot,
                             bool noChangeOutsideResult);
// InsideFolder on the disk: symbolic links in the existing part of both
// paths are resolved, so a link cannot lead a write out of the root.
std::string InsideFolderOnDisk(const std::string& root, const std::string& path);
// Absolute, with "." and ".." resolved by name (the form writes must use
// after InsideFolderOnDisk approved it).
std::string NormalizedPath(const std::string& path);
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
// Length in bytes; raises EngineError 53 "File not found" when missing.
std::int64_t FileLength(const std::string& path);
// The engine's numbered file failure for a host error code (errno). A name
// that is not found is a missing file, or with forFolder a missing path.
EngineError FileError(int errorCode, bool forFolder = false);

}  // namespace tralvex
