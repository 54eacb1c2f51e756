#pragma once

// The engine's numbered failures for file operations, shared with hosts that
// save and remove files as the engine does.

#include <string>

#include "tralvex/engine_error.h"
#include "tralvex/export.h"

namespace tralvex {

// The numbered failure for a host error code (errno). A name that is not
// found is a missing file, or with forFolder a missing path.
TRALVEX_API EngineError FileError(int errorCode, bool forFolder = false);
// Replaces the file's content atomically (a failure leaves the old file as it
// was); nothing when path or text is empty. Raises the file failure with the
// failing step's context appended to its description.
TRALVEX_API void write_f(const std::string& path, const std::string& text);
// Error text: number, blank, description; empty on success.
TRALVEX_API std::string DeleteFile(const std::string& path);
// Creates the folder and every missing parent; a file in the way is deleted.
// Error text; empty on success.
TRALVEX_API std::string MakeFolder(const std::string& path);

}  // namespace tralvex
