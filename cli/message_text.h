#pragma once

// A text from the user (a path, a line of a list, an option's value) as it
// is shown in a one-line message: NUL bytes and line ends made visible, and
// a long text cut, so that a message stays one readable line.

#include <cstddef>
#include <string>

namespace tralvex::cli {

inline constexpr std::size_t kShownTextLimit = 200;

inline std::string Cut(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < kShownTextLimit; ++i) {
    const char c = text[i];
    if (c == '\0') shown += "\\0";
    else if (c == '\n') shown += "\\n";
    else if (c == '\r') shown += "\\r";
    else shown += c;
  }
  if (text.size() > kShownTextLimit) shown += "... (" + std::to_string(text.size()) + " bytes)";
  return shown;
}

}  // namespace tralvex::cli
