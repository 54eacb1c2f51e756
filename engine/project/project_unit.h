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
void ProcessFolder(const std::string& name);

}  // namespace tralvex
