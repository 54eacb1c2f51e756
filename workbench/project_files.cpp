/*
 * Reads and writes the two-line project file and turns the names in it into absolute element
 * paths. ReadProjectText looks up each element through analyse_IniFile. It tries the spaced key
 * first and reads that value against the project file's folder; only then does it try the unspaced
 * key, which FixName reads against the application folder. ProjectFileText and ProjectFileUpdate
 * go the other way: they write names relative to the project file and keep the line ends an
 * existing file uses. ReadProjectFile and LookUpEntry ask the file system what a name is, and both
 * treat ENOENT as an ordinary answer rather than an error.
 */
#include "workbench/project_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "common/file_io.h"
#include "common/text_utils.h"
#include "tralvex/engine_error.h"

namespace qelm {

using tralvex::CompressPath;
using tralvex::NativeRelative;
using tralvex::RelativePath;
using tralvex::Separator;
using tralvex::TrimSpaces;

namespace {

// Only a leading drive letter counts here on Windows, unlike IsAbsoluteName, which accepts a colon
// anywhere and a doubled-backslash prefix.
bool HasDrive(const std::string& name, PathStyle style) {
  if (style == PathStyle::Windows) return name.size() >= 2 && name[1] == ':';
  return !name.empty() && name[0] == '/';
}

std::string ElementPath(const std::string& text, const std::string& name, const std::string& projectPath,
                        const std::string& applicationFolder, PathStyle style) {
  // A spaced-key value that IsAbsoluteName accepts is returned verbatim, without CompressPath. An
  // empty or missing value falls through to the unspaced key.
  const std::string besideProject = analyse_IniFile("", name + " =", text);
  if (!besideProject.empty()) {
    if (IsAbsoluteName(besideProject, style)) return besideProject;
    return AbsoluteName(besideProject, projectPath, applicationFolder, style);
  }
  return FixName(analyse_IniFile("", name + "=", text), applicationFolder, style);
}

}  // namespace

// The whole text is searched: a key is never missed for lying far down.
std::string analyse_IniFile(const std::string& defaultValue, const std::string& key, const std::string& text) {
  // Only the first match counts, and the value runs to the first LF after it, or to the end of the
  // text on a last line without LF. Example: key "a =" in "a = x y \r\n" gives "x y".
  const auto p = text.find(key);
  if (p == std::string::npos) return defaultValue;
  const auto start = p + key.size();
  auto e = text.find('\n', p);
  if (e == std::string::npos) e = text.size();
  std::string value;
  for (auto i = start; i < e; ++i) {
    if (text[i] != '\r') value.push_back(text[i]);
  }
  return std::string(TrimSpaces(value));
}

bool IsAbsoluteName(const std::string& name, PathStyle style) {
  if (style == PathStyle::Windows) {
    return name.find(':') != std::string::npos || name.find("\\\\") != std::string::npos;
  }
  return !name.empty() && name[0] == '/';
}

std::string AbsoluteName(const std::string& value, const std::string& base, const std::string& applicationFolder,
                         PathStyle style) {
  if (value.empty()) return {};
  if (HasDrive(value, style)) return CompressPath(value, style);
  const auto lastSeparator = base.rfind(Separator(style));
  // The folder keeps base's trailing separator: base "/p/proj.qlm" with value "s/a.txt" joins
  // "/p/" to the native form of "s/a.txt". A base without any separator falls back to
  // applicationFolder.
  const std::string folder =
      lastSeparator == std::string::npos ? applicationFolder + Separator(style) : base.substr(0, lastSeparator + 1);
  return CompressPath(folder + NativeRelative(value, style), style);
}

std::string FixName(const std::string& name, const std::string& applicationFolder, PathStyle style) {
  if (name.empty() || IsAbsoluteName(name, style)) return name;
  const std::string relative = NativeRelative(name, style);
  // A relative name that already begins with a separator is joined without a second one.
  if (relative[0] == Separator(style)) return applicationFolder + relative;
  return applicationFolder + Separator(style) + relative;
}

std::string ProjectFileText(const std::string& projectPath, const std::string& schemaPath,
                            const std::string& sourcePath, PathStyle style) {
  // Empty paths stay empty, so an element without a name is written as an empty value.
  auto relative = [&](const std::string& path) {
    return path.empty() ? std::string() : RelativePath(projectPath, path, style);
  };
  return "schema =" + relative(schemaPath) + "\r\nsource =" + relative(sourcePath);
}

std::optional<std::string> ProjectFileUpdate(const std::string& current, const std::string& canonical) {
  // A file counts as LF only when it holds an LF and no CR LF at all. An empty or one-line file
  // therefore gets CR LF.
  const bool lf = current.find('\n') != std::string::npos && current.find("\r\n") == std::string::npos;
  const std::string lineEnd = lf ? "\n" : "\r\n";
  std::string wanted;
  // canonical is split at each CR LF and rejoined with the file's line end, and on the last pass
  // substr with npos takes the rest. Example: current "a\nb\n" with canonical "a\r\nb" gives
  // "a\nb\n", equal to current, so nothing is returned.
  for (std::size_t from = 0;;) {
    const std::size_t end = canonical.find("\r\n", from);
    wanted += canonical.substr(from, end - from);
    if (end == std::string::npos) break;
    wanted += lineEnd;
    from = end + 2;
  }
  if (!current.empty() && current.back() == '\n') wanted += lineEnd;
  if (wanted == current) return std::nullopt;
  return wanted;
}

ProjectPaths ReadProjectText(const std::string& text, const std::string& projectPath,
                             const std::string& applicationFolder, PathStyle style) {
  return {ElementPath(text, "schema", projectPath, applicationFolder, style),
          ElementPath(text, "source", projectPath, applicationFolder, style)};
}

std::string ExamplesFolderOf(const std::string& applicationFolder, PathStyle style) {
  return applicationFolder + Separator(style) + "Examples";
}

std::string ReadProjectFile(const std::string& path, std::string& text) {
  text.clear();
  struct stat st {};
  const int error = tralvex::LookUpPath(path, st);
  // ENOENT is no refusal and returns with text empty. Any other lookup error is described with the
  // system's message for that errno.
  if (error == ENOENT) return {};
  const std::string named = "Project file \r\n" + path + "\r\n";
  if (error != 0) return named + "cannot be looked up: " + std::generic_category().message(error) + ".";
  if (!S_ISREG(st.st_mode)) return named + "is not a regular file.";
  text = tralvex::read_f(path);
  // Any one of the four keys anywhere in the text is enough. Otherwise text is emptied again, so a
  // refused file hands back no text.
  for (const char* key : {"schema =", "schema=", "source =", "source="})
    if (text.find(key) != std::string::npos) return {};
  text.clear();
  return named + "is not a project file: it names neither a schema nor a source.";
}

EntryKind LookUpEntry(const std::string& path) {
  // A NUL would cut the name short and find some other entry.
  if (path.find('\0') != std::string::npos) {
    throw tralvex::EngineError(tralvex::kErrBadFileName);
  }
  struct stat st {};
  const int error = tralvex::LookUpPath(path, st);
  // Only ENOENT counts as Missing, and every other failed lookup raises. Any entry that is not a
  // directory counts as File.
  if (error == ENOENT) return EntryKind::Missing;
  if (error != 0) throw tralvex::EngineError(tralvex::kErrPathAccess);
  return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::File;
}

}  // namespace qelm
