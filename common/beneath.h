#pragma once

// Writes that stay beneath one folder. The folder is opened once; every later
// path is taken relative to that handle and walked one name at a time
// without following links, so neither a link nor a folder renamed during
// the run can lead a write out of the tree (there is no check to race).
// Reads are not made through it.

#include <memory>
#include <string>

#include "common/atomic_replace.h"

namespace tralvex {

class TreeBeneath {
 public:
  virtual ~TreeBeneath() = default;

  // The path the tree was opened with.
  virtual const std::string& root() const = 0;
  // Each operation takes a path relative to the root, with "/" between names
  // and no "." or "..", and returns 0 or an errno value; ELOOP or EXDEV say
  // the path would leave the tree (a link on the way).
  //
  // Creates the folder and every missing parent; a regular file in the way
  // is deleted first; a device, FIFO or socket in the way is left as it is
  // and refused with EEXIST. An empty path is the root.
  virtual int MakeFolders(const std::string& relative) = 0;
  // The atomic replace of the file, its folder already there.
  virtual ReplaceOutcome ReplaceFile(const std::string& relative, const std::string& text) = 0;
  // Opens the file with open(2) flags (O_NOFOLLOW added); fd receives it.
  virtual int OpenFile(const std::string& relative, int flags, int& fd) = 0;
  // RemoveStrayTemporaries in the folder.
  virtual void RemoveStrayTemporaries(const std::string& relativeFolder) = 0;
};

// Opens the tree at root (links in the root's own path are followed); null
// with error set when it is not an existing folder.
std::unique_ptr<TreeBeneath> OpenTreeBeneath(const std::string& root, int& error);
// The path relative to the root, compared by name after "." and ".." are
// resolved; empty when it does not lie below the root.
std::string RelativeBeneath(const std::string& root, const std::string& path);
// True for the errors that mean a path would leave the tree.
bool LeavesTree(int error);

}  // namespace tralvex
