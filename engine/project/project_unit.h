#pragma once

// Names of the project unit and of the current item, the folder walk and
// result paths.

#include <string>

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
// The text of the current file (p_file), read through the walk's folder
// handle while a folder is walked.
std::string ReadSourceOfFile();

}  // namespace tralvex
