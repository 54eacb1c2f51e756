#include "common/beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "common/descriptor.h"
#include "common/file_io.h"
#include "common/file_system.h"
#include "common/special_files.h"

namespace tralvex {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Whether the kernel has openat2, asked once of the system itself.
bool HasOpenAt2() {
  static const bool has = [] {
    RealFileSystem system;
    const int fd = system.OpenBeneath(AT_FDCWD, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) system.Close(fd);
    return fd >= 0 || errno != ENOSYS;
  }();
  return has;
}

// The names of a relative path; false when one of them is "..".
bool SplitNames(const std::string& relative, std::vector<std::string>& names) {
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t slash = std::min(relative.find('/', start), relative.size());
    const std::string name = relative.substr(start, slash - start);
    if (name == "..") return false;
    if (!name.empty() && name != ".") names.push_back(name);
    start = slash + 1;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& names, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += (i ? "/" : "") + names[i];
  return path;
}

// ELOOP when the entry that refused to open as a folder is a link.
int FolderOpenError(int folder, const std::string& name, int error) {
  struct stat st {};
  if (error == ENOTDIR && Files().StatAt(folder, name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    return ELOOP;
  }
  return error;
}

class RealTreeBeneath : public TreeBeneath {
 public:
  RealTreeBeneath(std::string root, Descriptor handle) : root_(std::move(root)), handle_(std::move(handle)) {}

  const std::string& root() const override { return root_; }

  int MakeFolders(const std::string& relative) override {
    std::vector<std::string> names;
    if (!SplitNames(relative, names)) return EXDEV;
    Descriptor folder;
    if (OpenFolder(names, names.size(), folder) == 0) return 0;
    // Mostly only the last folder is missing (a walk makes one level at a
    // time): it is made in its parent, so the cost does not grow with depth.
    if (names.size() > 1 && OpenFolder(names, names.size() - 1, folder) == 0) return MakeOneFolder(folder, names.back());
    folder = Descriptor(::fcntl(handle_.get(), F_DUPFD_CLOEXEC, 0));
    if (!folder.valid()) return errno;
    for (const std::string& name : names) {
      const int error = MakeOneFolder(folder, name);
      if (error != 0) return error;
    }
    return 0;
  }

  ReplaceOutcome ReplaceFile(const std::string& relative, const std::string& text) override {
    std::vector<std::string> names;
    Descriptor folder;
    const int error = OpenFolderOfFile(relative, names, folder);
    if (error != 0) return ReplaceOutcome{ReplaceStep::Create, error};
    return ReplaceFileAt(folder.get(), names.back(), text);
  }

  int OpenFile(const std::string& relative, int flags, int& fd) override {
    std::vector<std::string> names;
    Descriptor folder;
    const int error = OpenFolderOfFile(relative, names, folder);
    if (error != 0) return error;
    fd = Files().OpenAt(folder.get(), names.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
    return fd >= 0 ? 0 : errno;
  }

  void RemoveStrayTemporaries(const std::string& relativeFolder) override {
    std::vector<std::string> names;
    Descriptor folder;
    if (SplitNames(relativeFolder, names) && OpenFolder(names, names.size(), folder) == 0) {
      tralvex::RemoveStrayTemporaries(folder.get());
    }
  }

 private:
  // The folder that holds the file the path names.
  int OpenFolderOfFile(const std::string& relative, std::vector<std::string>& names, Descriptor& folder) {
    if (!SplitNames(relative, names)) return EXDEV;
    if (names.empty()) return EISDIR;
    return OpenFolder(names, names.size() - 1, folder);
  }

  // The folder of the first count names, opened without following a link.
  int OpenFolder(const std::vector<std::string>& names, std::size_t count, Descriptor& folder) {
    if (HasOpenAt2()) {
      const std::string path = count == 0 ? std::string(".") : Joined(names, count);
      if (path.size() < PATH_MAX) {
        folder = Descriptor(Files().OpenBeneath(handle_.get(), path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid()) return 0;
        if (errno != EAGAIN) return errno;  // EAGAIN: a rename raced; take the slow road
      }
    }
    // A path too long to open whole is opened one name at a time, from the
    // deepest folder it shares with the path opened so before (the trail),
    // so that a walk down a deep tree opens each folder once.
    std::size_t shared = 0;
    while (shared < trail_.size() && shared < count && trail_[shared].name == names[shared]) ++shared;
    trail_.resize(shared);
    for (std::size_t i = shared; i < count; ++i) {
      const int parent = i == 0 ? handle_.get() : trail_.back().handle.get();
      Descriptor next(Files().OpenAt(parent, names[i].c_str(), kFolderFlags, 0));
      if (!next.valid()) return FolderOpenError(parent, names[i], errno);
      trail_.push_back(TrailFolder{names[i], std::move(next)});
    }
    folder = Descriptor(::fcntl(count == 0 ? handle_.get() : trail_[count - 1].handle.get(), F_DUPFD_CLOEXEC, 0));
    return folder.valid() ? 0 : errno;
  }

  // Opens (creating it when missing) the folder name inside folder, which
  // then holds the new handle. A regular file in the way is deleted first; a
  // link is never followed nor deleted, a device, FIFO or socket never
  // deleted (EEXIST). An entry that refuses to open as a
  // folder and is one when looked at again is being renamed to and fro
  // meanwhile (a link swapped in and out); when it does so at every attempt
  // it is refused as a link, not reported as a file that cannot be deleted.
  static int MakeOneFolder(Descriptor& folder, const std::string& name) {
    int error = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      Descriptor next(Files().OpenAt(folder.get(), name.c_str(), kFolderFlags, 0));
      if (next.valid()) {
        folder = std::move(next);
        return 0;
      }
      error = FolderOpenError(folder.get(), name, errno);
      if (error == ELOOP) return error;
      struct stat st {};
      if (Files().StatAt(folder.get(), name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return ELOOP;
        if (IsDeviceFifoOrSocket(st.st_mode)) return EEXIST;
        if (S_ISDIR(st.st_mode) && error == ENOTDIR) error = ELOOP;
        if (!S_ISDIR(st.st_mode) && Files().RemoveAt(folder.get(), name.c_str(), 0) != 0) return ENOTDIR;
      } else if (errno != ENOENT) {
        return errno;
      }
      if (Files().MakeFolderAt(folder.get(), name.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    }
    return error;
  }

  struct TrailFolder {
    std::string name;
    Descriptor handle;
  };

  std::string root_;
  Descriptor handle_;
  std::vector<TrailFolder> trail_;  // the folders of the last long path opened, from the root down
};

}  // namespace

std::unique_ptr<TreeBeneath> OpenTreeBeneath(const std::string& root, int& error) {
  Descriptor handle(Files().OpenAt(AT_FDCWD, root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!handle.valid()) {
    error = errno;
    return nullptr;
  }
  error = 0;
  return std::make_unique<RealTreeBeneath>(root, std::move(handle));
}

std::string RelativeBeneath(const std::string& root, const std::string& path) {
  if (root.empty() || path.empty()) return {};
  const std::string normalRoot = NormalizedPath(root);
  const std::string normalPath = NormalizedPath(path);
  const std::string prefix = normalRoot.back() == '/' ? normalRoot : normalRoot + "/";
  if (normalPath.size() <= prefix.size() || normalPath.compare(0, prefix.size(), prefix) != 0) return {};
  return normalPath.substr(prefix.size());
}

bool LeavesTree(int error) { return error == ELOOP || error == EXDEV; }

}  // namespace tralvex
