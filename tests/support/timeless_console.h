#pragma once

// A run's console without the lines that tell the time, so that two runs'
// consoles can be compared byte for byte.

#include <string>

namespace tralvex::test_support {

// The console without the lines that tell the time.
inline std::string Timeless(const std::string& console) {
  std::string kept;
  bool skipNext = false;
  std::size_t from = 0;
  while (from < console.size()) {
    std::size_t end = console.find('\n', from);
    end = end == std::string::npos ? console.size() : end + 1;
    const std::string line = console.substr(from, end - from);
    from = end;
    if (skipNext) {
      skipNext = false;
      continue;
    }
    if (line.rfind("  Millisecond(s) elapsed", 0) == 0) {
      skipNext = true;  // the date and time follow
      continue;
    }
    if (line.rfind("STARTING PROJECT-UNIT", 0) == 0) continue;
    kept += line;
  }
  return kept;
}

}  // namespace tralvex::test_support
