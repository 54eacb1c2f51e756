/*
 * Turns a --files-from list into a sorted set of checked relative paths. ReadFileList chooses the
 * stream, and ReadEntries splits it on the separator and checks each nonempty entry through
 * EntryError and Normal; the first bad entry ends the read with its error.
 */
#include "cli/files_from.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "cli/message_text.h"

namespace tralvex::cli {

namespace fs = std::filesystem;

namespace {

// The entry in normal form, or empty when it is absolute or leaves the folder.
std::string Normal(const std::string& line) {
  const fs::path path(line);
  if (path.is_absolute()) return {};
  const std::string normal = path.lexically_normal().generic_string();
  // Example: "./x//y" becomes "x/y", while "a/.." becomes "." and "a/../../b" becomes "../b", and
  // both of those are refused as leaving the folder.
  if (normal.empty() || normal == "." || normal == ".." || normal.rfind("../", 0) == 0) return {};
  return normal;
}

// The error of one entry of the list, empty when it names a file of the folder.
std::string EntryError(const std::string& entry, const std::string& folder, std::string& normal) {
  if (entry.find('\0') != std::string::npos)
    return "--files-from: a line holds a NUL byte (a list of NUL-ended paths needs -0): " + Cut(entry);
  normal = Normal(entry);
  if (normal.empty()) return "--files-from: not a path inside the folder: " + Cut(entry);
  std::error_code ec;
  // The error_code form does not throw, so an entry that cannot be checked counts as missing.
  if (!fs::is_regular_file(fs::path(folder) / normal, ec)) return "--files-from: no such file in the folder: " + Cut(entry);
  return {};
}

FileList ReadEntries(std::istream& in, const std::string& folder, char separator) {
  FileList list;
  std::string entry;
  while (std::getline(in, entry, separator)) {
    // Drops the CR of a list written with CR LF line ends.
    if (separator == '\n' && !entry.empty() && entry.back() == '\r') entry.pop_back();
    if (entry.empty()) continue;
    std::string normal;
    list.error = EntryError(entry, folder, normal);
    if (!list.error.empty()) return list;
    // A set, so an entry listed twice, even in spellings such as "a/b" and "a/./b", is kept once.
    list.paths.insert(normal);
  }
  // getline stops at the end of input as well as on an error, and only bad() tells a read failure
  // apart.
  if (in.bad()) list.error = "--files-from: cannot read the list";
  return list;
}

}  // namespace

FileList ReadFileList(const std::string& from, const std::string& folder, char separator) {
  if (from == "-") return ReadEntries(std::cin, folder, separator);
  std::ifstream in(from, std::ios::binary);
  if (!in) return FileList{{}, "--files-from: cannot read the list: " + Cut(from)};
  return ReadEntries(in, folder, separator);
}

}  // namespace tralvex::cli
