#pragma once

// Path helpers. Each takes the path style, so both styles are testable on
// every host; kNativeStyle serves real use.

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
bool IsAbsolutePath(const std::string& path, PathStyle style = kNativeStyle);

std::string JoinPath(const std::string& folder, const std::string& name, PathStyle style = kNativeStyle);
std::string FolderWithSlash(const std::string& folder, const std::string& sub, PathStyle style = kNativeStyle);
std::string JoinNameExt(const std::string& base, const std::string& extension);
std::pair<std::string, std::string> SplitPath(const std::string& path, PathStyle style = kNativeStyle);
std::pair<std::string, std::string> SplitNameExt(const std::string& name, PathStyle style = kNativeStyle);
std::string FolderOf(const std::string& path, PathStyle style = kNativeStyle);
std::string CompressPath(const std::string& path, PathStyle style = kNativeStyle);
std::string RelativePath(const std::string& base, const std::string& target, PathStyle style = kNativeStyle);
// Error text (empty = the path lies below the root).
std::string InsideFolder(const std::string& root, const std::string& path, PathStyle style = kNativeStyle);

}  // namespace tralvex
