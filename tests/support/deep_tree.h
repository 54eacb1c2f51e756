#pragma once

// Folder trees deeper than the host's longest path: made and removed through
// folder handles, since their paths cannot be opened whole.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tralvex::test_support {

// Removes the entry `name` of the open folder with everything below it.
inline void RemoveTreeAt(int folder, const std::string& name) {
  if (::unlinkat(folder, name.c_str(), 0) == 0) return;
  const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (inner < 0) return;
  std::vector<std::string> names;
  if (DIR* dir = ::fdopendir(::dup(inner))) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string child = entry->d_name;
      if (child != "." && child != "..") names.push_back(child);
    }
    ::closedir(dir);
  }
  for (const std::string& child : names) RemoveTreeAt(inner, child);
  ::close(inner);
  ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

// Removes the folder at path with everything below it, however deep.
inline void RemoveTree(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  RemoveTreeAt(folder, path.substr(slash + 1));
  ::close(folder);
}

// Creates `depth` nested folders named `name` below the open folder and
// returns a handle on the deepest (the caller closes it); -1 on failure.
inline int MakeNestedFolders(int folder, const std::string& name, int depth) {
  int current = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  for (int i = 0; i < depth && current >= 0; ++i) {
    ::mkdirat(current, name.c_str(), 0777);
    const int next = ::openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(current);
    current = next;
  }
  return current;
}

// Writes a small file into the open folder.
inline bool WriteFileAt(int folder, const std::string& name, const std::string& text) {
  const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && written;
}

}  // namespace tralvex::test_support
