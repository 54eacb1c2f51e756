#pragma once

// Path helpers. Each takes the path style, so both styles are testable on
// every host; kNativeStyle serves real use.
//
// Drive paths ("C:\a\b") follow the rules literally. POSIX paths differ
// where a drive path has no counterpart: an empty folder is the working
// directory (joins give the relative name instead of nothing), the leading
// "/" is the root folder, ":" is an ordinary character, and names compare
// with letter case.

#include <string>
#include <utility>

namespace tralvex {

enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativeStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativeStyle = PathStyle::Posix;
#endif

char Separator(PathStyle style);
// A relative path written with "\" reads as "/" on POSIX.
std::string NativeRelative(const std::string& path, PathStyle style = kNativeStyle);
// Drive paths: the second character is ":"; POSIX: a leading "/".
bool IsAbsolutePath(const std::string& path, PathStyle style = kNativeStyle);

// Empty when the folder is empty (POSIX: the name); folder when name is empty.
std::string JoinPath(const std::string& folder, const std::string& name, PathStyle style = kNativeStyle);
// folder + separator + name, always (POSIX: no doubled separator, empty folder gives name).
std::string ConcatPath(const std::string& folder, const std::string& name, PathStyle style = kNativeStyle);
// folder\ or folder\sub\; empty when the folder is empty (POSIX: sub/).
std::string FolderWithSlash(const std::string& folder, const std::string& sub, PathStyle style = kNativeStyle);
std::string JoinNameExt(const std::string& base, const std::string& extension);
// (head, tail) at the last separator, else (drive paths) after the last ":".
std::pair<std::string, std::string> SplitPath(const std::string& path, PathStyle style = kNativeStyle);
// (base, extension) of the path's last element, split at its last ".".
std::pair<std::string, std::string> SplitNameExt(const std::string& name, PathStyle style = kNativeStyle);
std::string FolderOf(const std::string& path, PathStyle style = kNativeStyle);
// Resolves ".." (and ".", doubled separators); empty when ".." climbs above the root.
std::string CompressPath(const std::string& path, PathStyle style = kNativeStyle);
// The target relative to the folder of the base; unchanged on another root.
std::string RelativePath(const std::string& base, const std::string& target, PathStyle style = kNativeStyle);
// Error text (empty = the path lies below the root).
std::string InsideFolder(const std::string& root, const std::string& path, PathStyle style = kNativeStyle);

}  // namespace tralvex
