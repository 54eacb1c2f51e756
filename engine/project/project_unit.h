#pragma once

// Names of the project unit and of the current item, the folder walk and
// result paths.

#include <string>

#include "common/descriptor.h"

namespace tralvex {

// Unit naming at the start of Go: p_umbrella, p_source, result root and
// name, and p_file with its parts (trailing separators of the entry ignored).
void SetUnitNames(const std::string& entry);
// Names of one file, set at the start of every text (counts the file).
void SetPerFileNames();
// Where the current file's result goes.
std::string ResultPathOfFile();
// Recomputes p_rfile from p_rbasic and p_rextension.
void RecomputeRFile();
// Last path element of the current source folder / of the result folder.
std::string ParentName();
std::string RParentName();
// Walks one folder of the unit, recursively: files (by name) before
// subfolders, "bof"/"eof" around each folder. A folder reached through a
// link is skipped when it is already being walked or lies in the result tree.
// Folders are opened through their parent's handle, so trees deeper than the
// host's longest path are walked too.
void ProcessFolder(const std::string& name);
// The text of the current file (p_file): from the file OpenedSourceFile
// opened, else through the walk's folder handle while a folder is walked.
std::string ReadSourceOfFile();
// An entry of a folder unit that cannot be read (a link to nothing, a file
// or folder without read permission, a file that vanished, a device, FIFO or
// socket; error is errno or kNotRegularFile): one line naming it on the
// console, also handed to the console object as an unshown message (the
// runner's standard error), counted as a failure report; nothing else stops.
void SkipUnreadableEntry(const std::string& path, int error);
// Opens the file whose text is about to begin, by name inside an open folder
// (AT_FDCWD: name is a path), for ReadSourceOfFile while it lives. A file
// that cannot be read is skipped with SkipUnreadableEntry under its path;
// one that cannot be opened for want of handles or memory is read by its
// name, as before.
class OpenedSourceFile {
 public:
  OpenedSourceFile(int folder, const std::string& name, const std::string& path);
  ~OpenedSourceFile();
  OpenedSourceFile(const OpenedSourceFile&) = delete;
  OpenedSourceFile& operator=(const OpenedSourceFile&) = delete;
  bool skipped() const { return skipped_; }

 private:
  Descriptor file_;
  bool skipped_ = false;
};

}  // namespace tralvex
