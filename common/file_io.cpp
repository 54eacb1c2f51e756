#include "common/file_io.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tralvex {

std::string read_f(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
void write_f(const std::string& path, const std::string& text) {
  if (path.empty() || text.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}
std::string DeleteFile(const std::string&) { return {}; }
std::string MakeFolder(const std::string&) { return {}; }
std::string MakeFolderInResult(const std::string&, const std::string&, bool) { return {}; }
std::string SaveFileInResult(const std::string&, const std::string&, const std::string&, bool) { return {}; }
bool PathExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}
std::int64_t FileLength(const std::string&) { return 0; }

}  // namespace tralvex
