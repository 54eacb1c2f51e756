/*
 * Path arithmetic on plain strings, without file system access, for two styles: POSIX "/" and
 * drive paths "C:\". CompressPath resolves "." and ".." by text. RelativePath builds a ".." chain
 * from the longest common folder. InsideFolder combines the two to decide whether a path lies in a
 * root folder; it returns a message when it does not and an empty string when it does.
 */
#include "common/paths.h"

#include <algorithm>

#include "common/text_utils.h"

namespace tralvex {

namespace {


// Drive paths have their root in the first three characters ("C:\");
// POSIX paths in the leading "/".
bool HasRootMark(const std::string& path, PathStyle style) {
  if (style == PathStyle::Posix) return !path.empty() && path[0] == '/';
  // Only the colon and backslash are checked; the first character may be anything.
  return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

bool SameRoot(const std::string& a, const std::string& b, PathStyle style) {
  if (style == PathStyle::Posix) return HasRootMark(a, style) && HasRootMark(b, style);
  if (!HasRootMark(a, style)) return false;
  std::int64_t common = 0;
  // The false argument makes the comparison case-insensitive, so "c:\" and "C:\" are the same
  // root.
  CommonPrefix(std::string_view(a).substr(0, 3), std::string_view(b).substr(0, 3), false, common);
  return common == 3;
}

// Collapses runs of separators and drops "." segments, so that the ".."
// resolution below sees the same segments the file system does.
std::string WithoutEmptyAndDotSegments(const std::string& path, char sep) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    // Runs of separators collapse: "a//b" becomes "a/b".
    if (c == sep && !out.empty() && out.back() == sep) continue;
    out.push_back(c);
  }
  const std::string dot = std::string(1, sep) + "." + sep;
  // After an erase the search resumes at the same place, so "a/././b" becomes "a/./b" and then
  // "a/b".
  for (std::size_t at = out.find(dot); at != std::string::npos; at = out.find(dot, at)) out.erase(at, 2);
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, std::string(1, sep) + ".") == 0) {
    // "a/." becomes "a", and "/." becomes "/" because only the dot is erased there.
    out.erase(out.size() - (out.size() == 2 ? 1 : 2));
  }
  return out;
}

}  // namespace

char Separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

std::string NativeRelative(const std::string& path, PathStyle style) {
  // Only a relative POSIX path has backslashes turned into slashes.
  if (style == PathStyle::Windows || IsAbsolutePath(path, style)) return path;
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool IsAbsolutePath(const std::string& path, PathStyle style) {
  if (style == PathStyle::Posix) return !path.empty() && path[0] == '/';
  // A drive and colon are enough here, so "C:x" counts as absolute although HasRootMark would
  // refuse it.
  return path.size() >= 2 && path[1] == ':';
}

std::string JoinPath(const std::string& folder, const std::string& name, PathStyle style) {
  // With an empty folder, POSIX gives the bare name and drive style gives an empty string.
  if (folder.empty()) return style == PathStyle::Posix ? name : std::string();
  if (name.empty()) return folder;
  return ConcatPath(folder, name, style);
}

std::string ConcatPath(const std::string& folder, const std::string& name, PathStyle style) {
  const char sep = Separator(style);
  if (style == PathStyle::Posix) {
    if (folder.empty()) return name;
    // Only POSIX avoids a doubled separator; drive style always adds one.
    if (folder.back() == sep) return folder + name;
  }
  return folder + sep + name;
}

std::string FolderWithSlash(const std::string& folder, const std::string& sub, PathStyle style) {
  const char sep = Separator(style);
  if (folder.empty()) return (style == PathStyle::Posix && !sub.empty()) ? sub + sep : std::string();
  const std::string head = (style == PathStyle::Posix && folder.back() == sep) ? folder : folder + sep;
  return sub.empty() ? head : head + sub + sep;
}

std::string JoinNameExt(const std::string& base, const std::string& extension) {
  return extension.empty() ? base : base + "." + extension;
}

std::pair<std::string, std::string> SplitPath(const std::string& path, PathStyle style) {
  if (path.empty()) return {"", ""};
  const std::size_t sep = path.rfind(Separator(style));
  if (sep != std::string::npos) {
    // The leading "/" of a POSIX path is the root folder itself.
    if (style == PathStyle::Posix && sep == 0) return {"/", path.substr(1)};
    return {path.substr(0, sep), path.substr(sep + 1)};
  }
  if (style == PathStyle::Windows) {
    const std::size_t colon = path.rfind(':');
    // With no backslash, "C:file" splits into "C:" and "file".
    if (colon != std::string::npos) return {path.substr(0, colon + 1), path.substr(colon + 1)};
  }
  return {"", path};
}

std::pair<std::string, std::string> SplitNameExt(const std::string& name, PathStyle style) {
  const std::string tail = SplitPath(name, style).second;
  // The dot is searched for in the last name only, so "a.b/c" has no extension and ".profile" has
  // an empty base with the extension "profile".
  const std::size_t dot = tail.rfind('.');
  if (dot == std::string::npos) return {tail, ""};
  return {tail.substr(0, dot), tail.substr(dot + 1)};
}

std::string FolderOf(const std::string& path, PathStyle style) {
  const std::size_t sep = path.rfind(Separator(style));
  if (sep != std::string::npos) return (style == PathStyle::Posix && sep == 0) ? "/" : path.substr(0, sep);
  if (style == PathStyle::Windows) {
    const std::size_t colon = path.find(':');
    if (colon != std::string::npos) return path.substr(0, colon + 1);
  }
  return {};
}

std::string CompressPath(const std::string& input, PathStyle style) {
  const char sep = Separator(style);
  std::string path = WithoutEmptyAndDotSegments(input, sep);
  const std::string up = std::string(1, sep) + ".." + sep;
  // Each pass removes the first "/../" together with the name before it and then searches again
  // from the start. "/a/b/../../c" becomes "/a/../c" and then "/c".
  for (std::size_t p = path.find(up); p != std::string::npos; p = path.find(up)) {
    const std::size_t q = p == 0 ? std::string::npos : path.rfind(sep, p - 1);
    // A ".." with no name above it, as in "/../a", gives an empty string; InsideFolder treats that
    // as failure.
    if (q == std::string::npos) return {};
    path.erase(q + 1, p + up.size() - (q + 1));
  }
  const std::string tailUp = std::string(1, sep) + "..";
  if (path.size() >= tailUp.size() && path.compare(path.size() - tailUp.size(), tailUp.size(), tailUp) == 0) {
    const std::size_t end = path.size() - tailUp.size();
    const std::size_t q = end == 0 ? std::string::npos : path.rfind(sep, end - 1);
    if (q == std::string::npos) return {};
    // "/a/.." leaves the root itself, "/" for POSIX.
    if (q == 0) return style == PathStyle::Posix ? "/" : std::string();
    path.erase(q);
  }
  return path;
}

std::string RelativePath(const std::string& base, const std::string& target, PathStyle style) {
  // When the roots differ, no relative form exists and the target comes back unchanged.
  if (!SameRoot(base, target, style)) return target;
  const char sep = Separator(style);
  std::int64_t common = 0;
  // POSIX names are case-sensitive; drive paths are not.
  CommonPrefix(base, target, style == PathStyle::Posix, common);
  // The cut is moved back to the last separator in the common prefix, so a partial name match such
  // as "/ab" against "/ac" does not count as a shared folder.
  const std::size_t q = common == 0 ? std::string::npos : base.rfind(sep, static_cast<std::size_t>(common - 1));
  const std::size_t from = q == std::string::npos ? 0 : q + 1;
  // Each separator left in base is one folder to climb. For base "/a/b/x" and target "/a/c", the
  // common folder is "/a/", "b/x" holds one separator, and the result is "../c".
  const auto ups = std::count(base.begin() + static_cast<std::ptrdiff_t>(from), base.end(), sep);
  std::string out;
  for (std::ptrdiff_t i = 0; i < ups; ++i) out += std::string("..") + sep;
  return out + target.substr(std::min(from, target.size()));
}

std::string InsideFolder(const std::string& root, const std::string& path, PathStyle style) {
  if (!HasRootMark(root, style) || !HasRootMark(path, style)) {
    const std::string mark = style == PathStyle::Posix ? "/" : ":\\";
    return "Missed \"" + mark + "\" in scope name(s):" + kCrLf + root + " or in " + kCrLf + path;
  }
  const std::string compressed = CompressPath(path, style);
  if (compressed.empty()) return "Exceptions when compressing name: " + kCrLf + path;
  // A root written with ".." is compared in its resolved form too.
  const std::string compressedRoot = CompressPath(root, style);
  std::string base = compressedRoot.empty() ? root : compressedRoot;
  const std::size_t rootMarkLength = style == PathStyle::Posix ? 1 : 3;
  while (base.size() > rootMarkLength && base.back() == Separator(style)) base.pop_back();
  const std::string up = std::string("..") + Separator(style);
  if (!SameRoot(base, compressed, style) ||
      RelativePath(ConcatPath(base, "x", style), compressed, style).find(up) != std::string::npos) {
    return "Attempt to work with unit " + path + kCrLf + "outside of folder" + kCrLf + root;
  }
  return {};
}

}  // namespace tralvex
