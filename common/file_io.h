#pragma once

// Whole-file reading and writing and questions about paths, through the
// installed file system. Failures come back as a FileFailure in the host's
// terms; the engine words them as its numbered failures (file_errors.h).

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "common/atomic_replace.h"
#include "common/descriptor.h"

namespace tralvex {

// A failed file operation: what the host reported and the step that failed.
struct FileFailure {
  int error = 0;           // errno; 0 = success
  bool forFolder = false;  // a name not found is a missing path, not a missing file
  std::string context;     // the failing step, appended to the failure's description
  bool failed() const { return error != 0; }
};

// The whole file; empty when missing, not a regular file or unreadable. Never fails.
std::string read_f(const std::string& path);
// read_f of a name (or relative path) inside an open folder.
std::string ReadFileAt(int folder, const std::string& name);
// The error OpenRegularFile gives for a folder, device, FIFO or socket.
inline constexpr int kNotRegularFile = -1;
// Opens a regular file (links followed) inside an open folder for reading,
// without blocking on a FIFO, and gives its size; invalid, with error set to
// errno or kNotRegularFile, when it cannot be opened or is not a regular file.
Descriptor OpenRegularFile(int folder, const std::string& name, int& error, std::size_t& size);
// The whole of an open file from its current position (`size`: the bytes
// expected, room taken up front); empty when it cannot be read.
std::string ReadOpenFile(int fd, std::size_t size);
// Replaces the file's content atomically (a temporary file beside it is
// renamed over it), so a failure leaves the old file as it was; nothing when
// path or text is empty. Only a regular file is replaced: a folder, device,
// FIFO or socket named as the target is refused. A link is written through.
FileFailure ReplaceFile(const std::string& path, const std::string& text);
// A failed replace (ReplaceFileAt) of the file at path as ReplaceFile reports
// it; no failure on success.
FileFailure ReplaceFailure(const ReplaceOutcome& outcome, const std::string& path);
// Absolute, with "." and ".." resolved by name, never through a link.
std::string NormalizedPath(const std::string& path);
bool PathExists(const std::string& path);
// stat(2) of the path, links followed: 0 or errno, ENOENT also for a name
// below a file.
int LookUpPath(const std::string& path, struct stat& st);
bool IsFolder(const std::string& path);
// Creates the folder and every missing parent, links followed; 0 or errno
// (ENOTDIR when something other than a folder is in the way).
int MakeFolderPath(const std::string& path);

}  // namespace tralvex
