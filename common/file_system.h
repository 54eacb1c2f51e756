#pragma once

// The seam every file operation of the engine and the workbench goes
// through: one installed FileSystem, the real one unless a test installs
// another (a fault-injecting one, so that every failure path runs for every
// user). The calls mirror the system calls they stand for and report the
// same way: -1 (or null) with errno set on failure.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tralvex {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // openat(2); the new descriptor.
  virtual int OpenAt(int folder, const char* path, int flags, mode_t mode) = 0;
  // openat2(2) resolving beneath folder without following any link; ENOSYS
  // where the kernel lacks it.
  virtual int OpenBeneath(int folder, const char* path, int flags) = 0;
  // fstatat(2) (flags: AT_SYMLINK_NOFOLLOW or 0) and fstat(2).
  virtual int StatAt(int folder, const char* path, struct stat& st, int flags) = 0;
  virtual int StatOpen(int fd, struct stat& st) = 0;
  virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t Write(int fd, const void* buffer, std::size_t size) = 0;
  // pread(2) and pwrite(2): at a byte offset, the file position unchanged.
  virtual ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) = 0;
  virtual ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) = 0;
  // close(2): a late write error shows up here.
  virtual int Close(int fd) = 0;
  virtual int ChangeMode(int fd, mode_t mode) = 0;
  // flock(2).
  virtual int Lock(int fd, int operation) = 0;
  virtual int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) = 0;
  // unlinkat(2) (flags: AT_REMOVEDIR or 0).
  virtual int RemoveAt(int folder, const char* path, int flags) = 0;
  virtual int MakeFolderAt(int folder, const char* path, mode_t mode) = 0;
  // The entries of the open folder from its start, on a handle of its own
  // (the caller's descriptor stays open); closedir(3) ends the listing.
  virtual DIR* ListFolder(int folder) = 0;
};

// The system's own file operations.
class RealFileSystem : public FileSystem {
 public:
  int OpenAt(int folder, const char* path, int flags, mode_t mode) override;
  int OpenBeneath(int folder, const char* path, int flags) override;
  int StatAt(int folder, const char* path, struct stat& st, int flags) override;
  int StatOpen(int fd, struct stat& st) override;
  ssize_t Read(int fd, void* buffer, std::size_t size) override;
  ssize_t Write(int fd, const void* buffer, std::size_t size) override;
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override;
  int Close(int fd) override;
  int ChangeMode(int fd, mode_t mode) override;
  int Lock(int fd, int operation) override;
  int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) override;
  int RemoveAt(int folder, const char* path, int flags) override;
  int MakeFolderAt(int folder, const char* path, mode_t mode) override;
  DIR* ListFolder(int folder) override;
};

// The installed file system, shared by every thread.
FileSystem& Files();

// Installs a file system for its lifetime and then puts back the previous
// one. Install before any thread that uses files starts, not while they run.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& files);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

}  // namespace tralvex
