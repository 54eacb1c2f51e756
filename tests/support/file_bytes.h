#pragma once

// A file's whole content as bytes, read or written for a test's own setup
// and checks (not through the code under test).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tralvex::testing_support {

// Empty when the file cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates or truncates the file; false when it cannot be written.
inline bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

}  // namespace tralvex::testing_support
