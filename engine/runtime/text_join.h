#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tralvex {

// Concatenation by appending into one buffer. Besides saving temporaries it
// keeps g++ 12 from misreading "literal" + temporary as an overlapping copy.
inline std::string Join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string joined;
  joined.reserve(size);
  for (std::string_view part : parts) joined += part;
  return joined;
}

}  // namespace tralvex
