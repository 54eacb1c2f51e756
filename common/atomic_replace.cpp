#include "common/atomic_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/descriptor.h"
#include "common/file_system.h"

namespace tralvex {

namespace {

const std::string kPrefix = ".tralvex-";
const std::string kSuffix = ".tmp";

// ".tralvex-<process id>-<counter>.tmp": the process id tells whether the
// writer still runs. A temporary has no permission bits at all until it is
// whole (no result is ever written so), which tells it apart from a file
// that only bears such a name.
std::string TemporaryName() {
  static std::atomic<unsigned> counter{0};
  return kPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + kSuffix;
}

constexpr mode_t kTemporaryMode = 0;

// The process's file-creation mask, read once (umask(2) cannot read it
// without changing it, which would race with other threads).
mode_t CreationMask() {
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return static_cast<mode_t>(022);
  }();
  return mask;
}

bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A temporary name whose writing process no longer runs.
bool IsStrayTemporary(const std::string& name) {
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0 ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
    return false;
  }
  const std::string middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  const std::size_t dash = middle.find('-');
  if (dash == std::string::npos || !AllDigits(middle.substr(0, dash)) || !AllDigits(middle.substr(dash + 1))) {
    return false;
  }
  const long long pid = std::atoll(middle.substr(0, dash).c_str());
  if (pid <= 0) return false;
  if (pid > 0x7fffffff) return true;  // no process has such an id
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = Files().Write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

ReplaceOutcome Failed(ReplaceStep step, int error) { return ReplaceOutcome{step, error}; }

}  // namespace

ReplaceOutcome ReplaceFileAt(int folder, const std::string& name, const std::string& text) {
  struct stat old {};
  const bool exists = Files().StatAt(folder, name.c_str(), old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return Failed(ReplaceStep::Create, errno);
  if (exists && !S_ISREG(old.st_mode)) {
    return Failed(ReplaceStep::Target, S_ISDIR(old.st_mode) ? EISDIR : (S_ISLNK(old.st_mode) ? ELOOP : EACCES));
  }
  // A name taken (by a stray temporary of an earlier process with this id)
  // moves on to the next one.
  std::string temporary;
  Descriptor fd;
  for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
    temporary = TemporaryName();
    fd = Descriptor(
        Files().OpenAt(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kTemporaryMode));
    if (!fd.valid() && errno != EEXIST) break;
  }
  if (!fd.valid()) return Failed(ReplaceStep::Create, errno);
  // The replaced file's permissions (but set-user and set-group ID, which a
  // write takes away), or those of a new file.
  const mode_t mode = exists ? old.st_mode & 01777 : 0666 & ~CreationMask();
  if (!WriteAll(fd.get(), text) || Files().ChangeMode(fd.get(), mode) != 0 || fd.release() != 0) {
    const int error = errno;
    Files().RemoveAt(folder, temporary.c_str(), 0);
    return Failed(ReplaceStep::Write, error);
  }
  if (Files().RenameAt(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    const int error = errno;
    Files().RemoveAt(folder, temporary.c_str(), 0);
    return Failed(ReplaceStep::Rename, error);
  }
  return {};
}

void RemoveStrayTemporaries(int folder) {
  DIR* dir = Files().ListFolder(folder);
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st {};
    if (IsStrayTemporary(name) && Files().StatAt(folder, name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && (st.st_mode & 07777) == kTemporaryMode) {
      Files().RemoveAt(folder, name.c_str(), 0);
    }
  }
  ::closedir(dir);
}

}  // namespace tralvex
