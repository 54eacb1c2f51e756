#pragma once

// The shard of --files-from: one path per line (or, with -0, each path
// ended by a NUL byte), relative to the SOURCE folder, read from a file or
// from standard input ("-").

#include <set>
#include <string>

namespace tralvex::cli {

struct FileList {
  std::set<std::string> paths;  // normal form, "/" between folders
  std::string error;            // empty on success, else one line
};

// Reads the list from `from`, its paths ended by `separator` ('\n' or '\0'),
// and checks every entry: a relative path that stays inside `folder` and
// names a file there; a line holding a NUL byte is refused. Empty entries,
// and a carriage return at the end of a line, are ignored.
FileList ReadFileList(const std::string& from, const std::string& folder, char separator);

}  // namespace tralvex::cli
