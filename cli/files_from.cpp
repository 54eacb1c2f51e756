#include "cli/files_from.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace tralvex::cli {

namespace fs = std::filesystem;

namespace {

// The entry in normal form, or empty when it is absolute or leaves the folder.
std::string Normal(const std::string& line) {
  const fs::path path(line);
  if (path.is_absolute()) return {};
  const std::string normal = path.lexically_normal().generic_string();
  if (normal.empty() || normal == "." || normal == ".." || normal.rfind("../", 0) == 0) return {};
  return normal;
}

FileList ReadLines(std::istream& in, const std::string& folder) {
  FileList list;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string normal = Normal(line);
    if (normal.empty()) {
      list.error = "--files-from: not a path inside the folder: " + line;
      return list;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(folder) / normal, ec)) {
      list.error = "--files-from: no such file in the folder: " + line;
      return list;
    }
    list.paths.insert(normal);
  }
  if (in.bad()) list.error = "--files-from: cannot read the list";
  return list;
}

}  // namespace

FileList ReadFileList(const std::string& from, const std::string& folder) {
  if (from == "-") return ReadLines(std::cin, folder);
  std::ifstream in(from, std::ios::binary);
  if (!in) return FileList{{}, "--files-from: cannot read the list: " + from};
  return ReadLines(in, folder);
}

}  // namespace tralvex::cli
