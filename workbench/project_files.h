#pragma once

// The project file ("schema =" / "source =" lines, names relative to the
// project file) and the naming rules the workbench applies to project and
// element paths. The naming routines take the path style, so both styles are
// testable on any host.

#include <optional>
#include <string>

#include "common/paths.h"

namespace qelm {

using tralvex::kNativeStyle;
using tralvex::PathStyle;

// The value after the first occurrence of key anywhere in text (case
// matters), up to the end of its line, without CRs and without blanks at
// either end; defaultValue when the key is missing.
std::string analyse_IniFile(const std::string& defaultValue, const std::string& key, const std::string& text);

// A name written in a project or preferences file counts as absolute when it
// carries a drive (":") or a network prefix ("\\") on Windows, or starts with
// "/" on POSIX.
bool IsAbsoluteName(const std::string& name, PathStyle style = kNativeStyle);

// value read against base: an absolute value as it is, a relative one after
// the folder of base (or after applicationFolder when base has no folder),
// then ".." resolved; a name climbing above its root becomes empty.
std::string AbsoluteName(const std::string& value, const std::string& base, const std::string& applicationFolder,
                         PathStyle style = kNativeStyle);

// A relative element name made absolute against the application folder; an
// empty or absolute name stays as it is.
std::string FixName(const std::string& name, const std::string& applicationFolder, PathStyle style = kNativeStyle);

// The canonical two-line project text, names relative to the project file.
std::string ProjectFileText(const std::string& projectPath, const std::string& schemaPath,
                            const std::string& sourcePath, PathStyle style = kNativeStyle);

// What to write over a project file that holds `current` (empty when there
// is none) so that it holds `canonical` (as ProjectFileText gives it), or
// nothing when it holds that already. The file's line ends (LF or CR LF) and
// its final line end, when it has one, are kept.
std::optional<std::string> ProjectFileUpdate(const std::string& current, const std::string& canonical);

struct ProjectPaths {
  std::string schema;
  std::string source;
};

// Element paths named by a project text. "schema =" counts from the project
// file's folder and wins over "schema=", which counts from the application
// folder; the same for "source".
ProjectPaths ReadProjectText(const std::string& text, const std::string& projectPath,
                             const std::string& applicationFolder, PathStyle style = kNativeStyle);

// The examples folder, home of the preferences, help and read-me files.
std::string ExamplesFolderOf(const std::string& applicationFolder, PathStyle style = kNativeStyle);

// Reads the project file at path into text. Returns why the file cannot be
// this workbench's project, or empty when it can: a missing file can (a new
// project, text empty); an existing one must be a regular file whose text
// names a schema or a source. Such a file is never written over.
std::string ReadProjectFile(const std::string& path, std::string& text);

enum class EntryKind { Missing, File, Folder };

// What a name stands for on disk. Raises EngineError when the name cannot be
// looked up at all (no access, a name the system rejects).
EntryKind LookUpEntry(const std::string& path);

}  // namespace qelm
