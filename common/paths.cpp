#include "common/paths.h"

namespace tralvex {

char Separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }
std::string NativeRelative(const std::string& path, PathStyle) { return path; }
bool IsAbsolutePath(const std::string&, PathStyle) { return false; }
std::string JoinPath(const std::string& folder, const std::string& name, PathStyle style) {
  if (folder.empty()) return {};
  if (name.empty()) return folder;
  return folder + Separator(style) + name;
}
std::string FolderWithSlash(const std::string&, const std::string&, PathStyle) { return {}; }
std::string JoinNameExt(const std::string& base, const std::string& extension) {
  return extension.empty() ? base : base + "." + extension;
}
std::pair<std::string, std::string> SplitPath(const std::string& path, PathStyle) { return {"", path}; }
std::pair<std::string, std::string> SplitNameExt(const std::string& name, PathStyle) { return {name, ""}; }
std::string FolderOf(const std::string&, PathStyle) { return {}; }
std::string CompressPath(const std::string& path, PathStyle) { return path; }
std::string RelativePath(const std::string&, const std::string& target, PathStyle) { return target; }
std::string InsideFolder(const std::string&, const std::string&, PathStyle) { return {}; }

}  // namespace tralvex
