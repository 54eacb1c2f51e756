#pragma once

// Entries that are neither a folder, a regular file nor a link: the system's
// or a user's, never a result, so never deleted to make room for one.

#include <sys/stat.h>

namespace tralvex {

inline bool IsDeviceFifoOrSocket(mode_t mode) {
  return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

}  // namespace tralvex
