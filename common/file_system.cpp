/*
 * RealFileSystem passes each call straight to the matching system call and leaves errno as the
 * kernel set it. A process-wide atomic pointer picks the installed FileSystem; it starts at a
 * static RealFileSystem. Files() dereferences that pointer on every call. ScopedFileSystem swaps
 * another one in and puts the previous one back when it goes.
 */
#include "common/file_system.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace tralvex {

namespace {

RealFileSystem realFiles;
// The pointer is atomic so that threads calling Files() always see one whole pointer value.
std::atomic<FileSystem*> installed{&realFiles};

}  // namespace

int RealFileSystem::OpenAt(int folder, const char* path, int flags, mode_t mode) {
  return ::openat(folder, path, flags, mode);
}

int RealFileSystem::OpenBeneath(int folder, const char* path, int flags) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags);
  // By openat2 semantics, RESOLVE_BENEATH fails with EXDEV when ".." or an absolute path would
  // leave folder, and RESOLVE_NO_SYMLINKS fails with ELOOP at any link along the path.
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  // openat2 is called through syscall(2), with the size of open_how passed so the kernel knows the
  // structure version.
  return static_cast<int>(::syscall(SYS_openat2, folder, path, &how, sizeof how));
}

int RealFileSystem::StatAt(int folder, const char* path, struct stat& st, int flags) {
  return ::fstatat(folder, path, &st, flags);
}

int RealFileSystem::StatOpen(int fd, struct stat& st) { return ::fstat(fd, &st); }

ssize_t RealFileSystem::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

ssize_t RealFileSystem::Write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }

ssize_t RealFileSystem::ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset);
}

ssize_t RealFileSystem::WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) {
  return ::pwrite(fd, buffer, size, offset);
}

int RealFileSystem::Close(int fd) { return ::close(fd); }

int RealFileSystem::ChangeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int RealFileSystem::Lock(int fd, int operation) { return ::flock(fd, operation); }

int RealFileSystem::RenameAt(int fromFolder, const char* from, int toFolder, const char* to) {
  return ::renameat(fromFolder, from, toFolder, to);
}

int RealFileSystem::RemoveAt(int folder, const char* path, int flags) { return ::unlinkat(folder, path, flags); }

int RealFileSystem::MakeFolderAt(int folder, const char* path, mode_t mode) { return ::mkdirat(folder, path, mode); }

DIR* RealFileSystem::ListFolder(int folder) {
  // The duplicate is owned and closed by the DIR, so closedir leaves the caller's descriptor open.
  const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (listed < 0) return nullptr;
  DIR* dir = ::fdopendir(listed);
  if (dir == nullptr) {
    const int error = errno;
    ::close(listed);
    // close may change errno, so the error from fdopendir is saved and put back for the caller.
    errno = error;
    return nullptr;
  }
  ::rewinddir(dir);
  return dir;
}

FileSystem& Files() { return *installed.load(std::memory_order_acquire); }

// exchange hands back the one being replaced, so nested scopes restore in reverse order.
ScopedFileSystem::ScopedFileSystem(FileSystem& files) : previous_(installed.exchange(&files)) {}

ScopedFileSystem::~ScopedFileSystem() { installed.store(previous_); }

}  // namespace tralvex
