#pragma once

// The engine's version text, as MyVersion and p_version give it.

#include <string>

namespace tralvex {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 1123;
inline constexpr const char* kFileDescription = "";

inline std::string VersionText() {
  return "Tralvex Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
         std::to_string(kVersionRevision) + ". " + kFileDescription;
}

}  // namespace tralvex
