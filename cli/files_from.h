#pragma once

// The shard of --files-from: one path per line, relative to the SOURCE
// folder, read from a file or from standard input ("-").

#include <set>
#include <string>

namespace tralvex::cli {

struct FileList {
  std::set<std::string> paths;  // normal form, "/" between folders
  std::string error;            // empty on success, else one line
};

// Reads the list from `from` and checks every entry: a relative path that
// stays inside `folder` and names a file there. Empty lines and a carriage
// return at the end of a line are ignored.
FileList ReadFileList(const std::string& from, const std::string& folder);

}  // namespace tralvex::cli
