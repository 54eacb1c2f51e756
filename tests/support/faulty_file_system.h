#pragma once

// A file system that fails chosen calls with a chosen error and otherwise
// does what the real one does: the seam through which tests reach every
// failure path (read-only folder, full disk, vanished file, failed rename)
// for every user, root included. It is installed for its own lifetime.

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace tralvex::testing_support {

enum class FileOp { Open, Stat, Read, Write, Close, ChangeMode, Lock, Rename, Remove, MakeFolder, List };

class FaultyFileSystem : public RealFileSystem {
 public:
  static constexpr int kEveryTime = -1;

  FaultyFileSystem() : installed_(*this) {}

  // Fails the nth matching call of op (counted from 1) and the times - 1
  // after it (kEveryTime: all of them) with error. A call matches when its
  // path holds pathPart; a listing matches by its folder's path; other calls
  // on an open descriptor have no path and match only an empty pathPart.
  void Fail(FileOp op, int error, int nth = 1, int times = 1, std::string pathPart = {}) {
    const std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(Fault{op, error, nth, times, std::move(pathPart)});
  }
  // How many calls have failed so far.
  int failures() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
  }

  int OpenAt(int folder, const char* path, int flags, mode_t mode) override {
    return Failing(FileOp::Open, path) ? -1 : RealFileSystem::OpenAt(folder, path, flags, mode);
  }
  int OpenBeneath(int folder, const char* path, int flags) override {
    return Failing(FileOp::Open, path) ? -1 : RealFileSystem::OpenBeneath(folder, path, flags);
  }
  int StatAt(int folder, const char* path, struct stat& st, int flags) override {
    return Failing(FileOp::Stat, path) ? -1 : RealFileSystem::StatAt(folder, path, st, flags);
  }
  int StatOpen(int fd, struct stat& st) override {
    return Failing(FileOp::Stat, "") ? -1 : RealFileSystem::StatOpen(fd, st);
  }
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    return Failing(FileOp::Read, "") ? -1 : RealFileSystem::Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* buffer, std::size_t size) override {
    return Failing(FileOp::Write, "") ? -1 : RealFileSystem::Write(fd, buffer, size);
  }
  ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) override {
    return Failing(FileOp::Read, "") ? -1 : RealFileSystem::ReadAt(fd, buffer, size, offset);
  }
  ssize_t WriteAt(int fd, const void* buffer, std::size_t size, off_t offset) override {
    return Failing(FileOp::Write, "") ? -1 : RealFileSystem::WriteAt(fd, buffer, size, offset);
  }
  // The descriptor is closed even when the call reports a failure, as close(2) does.
  int Close(int fd) override {
    const int error = FailureFor(FileOp::Close, "");
    const int rc = RealFileSystem::Close(fd);
    if (error == 0) return rc;
    errno = error;
    return -1;
  }
  int ChangeMode(int fd, mode_t mode) override {
    return Failing(FileOp::ChangeMode, "") ? -1 : RealFileSystem::ChangeMode(fd, mode);
  }
  int Lock(int fd, int operation) override {
    return Failing(FileOp::Lock, "") ? -1 : RealFileSystem::Lock(fd, operation);
  }
  int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) override {
    return Failing(FileOp::Rename, std::string(from) + "\n" + to) ? -1
                                                                   : RealFileSystem::RenameAt(fromFolder, from, toFolder, to);
  }
  int RemoveAt(int folder, const char* path, int flags) override {
    return Failing(FileOp::Remove, path) ? -1 : RealFileSystem::RemoveAt(folder, path, flags);
  }
  int MakeFolderAt(int folder, const char* path, mode_t mode) override {
    return Failing(FileOp::MakeFolder, path) ? -1 : RealFileSystem::MakeFolderAt(folder, path, mode);
  }
  DIR* ListFolder(int folder) override {
    return Failing(FileOp::List, PathOf(folder)) ? nullptr : RealFileSystem::ListFolder(folder);
  }

 private:
  struct Fault {
    FileOp op;
    int error;
    int nth;
    int times;
    std::string pathPart;
    int seen = 0;
  };

  // The path an open descriptor was opened with, as the kernel knows it.
  static std::string PathOf(int fd) {
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
  }

  // The error this call fails with, or 0; errno is set when it fails.
  int FailureFor(FileOp op, const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (Fault& f : faults_) {
      if (f.op != op || (!f.pathPart.empty() && path.find(f.pathPart) == std::string::npos)) continue;
      ++f.seen;
      if (f.seen >= f.nth && (f.times == kEveryTime || f.seen < f.nth + f.times)) {
        ++failures_;
        errno = f.error;
        return f.error;
      }
    }
    return 0;
  }
  bool Failing(FileOp op, const std::string& path) { return FailureFor(op, path) != 0; }

  mutable std::mutex mutex_;
  std::vector<Fault> faults_;
  int failures_ = 0;
  ScopedFileSystem installed_;
};

}  // namespace tralvex::testing_support
