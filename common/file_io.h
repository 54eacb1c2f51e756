#pragma once

// Whole-file reading and writing, folders, and result-tree writes.

#include <cstdint>
#include <string>

namespace tralvex {

// The whole file; empty when missing or unreadable. Never raises.
std::string read_f(const std::string& path);
// Replaces the file's content; nothing when path or text is empty. Raises
// EngineError with the failing step's context.
void write_f(const std::string& path, const std::string& text);
std::string DeleteFile(const std::string& path);
std::string MakeFolder(const std::string& path);
std::string MakeFolderInResult(const std::string& path, const std::string& resultRoot, bool noChangeOutsideResult);
std::string SaveFileInResult(const std::string& path, const std::string& text, const std::string& resultRoot,
                             bool noChangeOutsideResult);
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
// Length in bytes; raises EngineError 53 "File not found" when missing.
std::int64_t FileLength(const std::string& path);

}  // namespace tralvex
