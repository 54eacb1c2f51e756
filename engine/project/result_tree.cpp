#include "engine/project/result_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/descriptor.h"
#include "common/file_io.h"
#include "common/file_system.h"
#include "common/paths.h"
#include "common/special_files.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/file_errors.h"
#include "engine/base/output.h"

namespace tralvex {

namespace {

EngineError OutsideError(const std::string& path) {
  return EngineError(kErrPathAccess, "Attempt to work with unit " + path + kCrLf + "outside of folder" + kCrLf +
                                         State().unit.resultRoot);
}

[[noreturn]] void RaiseOutside(const std::string& path) { throw OutsideError(path); }

// A refused result ends its own text and no more (2048, as a refused disk
// variable does): the stop flag stays clear, so the walk goes on with the
// next file and later runs of the engine still write.
[[noreturn]] void RaiseRefusedResult(const std::string& path) { RaiseError2048(OutsideError(path).ToString()); }

[[noreturn]] void RaiseFileError(int error, bool forFolder, const std::string& context) {
  throw FileError(error, forFolder).WithContext(context);
}

// The path below the contained tree's root, raising when it lies elsewhere.
std::string RelativeOrRaise(const TreeBeneath& tree, const std::string& path) {
  std::string relative = RelativeBeneath(tree.root(), path);
  if (relative.empty()) RaiseOutside(path);
  return relative;
}

[[noreturn]] void RaiseMustBeFolder(const std::string& folder) {
  RaiseError2064("File " + folder + " must be a folder." + kCrLf + "Cannot delete it." + kCrLf +
                 "Perhaps former source project tree " + kCrLf + "is read-only and is non-compatible with the new.");
}

// A device, FIFO or socket where the result folder belongs is left as it
// is, refused as a SAVE is: the walk goes on, and each result meant for the
// folder is refused in its turn.
void RefuseSpecialInPlaceOfFolder(const std::string& folder) {
  CountFailedWrite();
  WriteLine("File " + folder + " must be a folder." + kCrLf +
            "It is a device, FIFO or socket: it is left as it is.");
}

// The same by path, links followed, while containment is off.
void PrepareFolderByPath(const std::string& folder) {
  struct stat st {};
  if (Files().StatAt(AT_FDCWD, folder.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 && IsDeviceFifoOrSocket(st.st_mode)) {
    RefuseSpecialInPlaceOfFolder(folder);
    return;
  }
  if (PathExists(folder) && !IsFolder(folder)) {
    Files().RemoveAt(AT_FDCWD, folder.c_str(), 0);
    if (PathExists(folder)) RaiseMustBeFolder(folder);
  }
  const int error = MakeFolderPath(folder);
  if (error != 0) RaiseFileError(error, true, "when creating a folder: " + folder);
  Descriptor handle(Files().OpenAt(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (handle.valid()) RemoveStrayTemporaries(handle.get());
}

}  // namespace

void OpenResultTree() {
  UnitNames& u = State().unit;
  u.resultTree.reset();
  int error = 0;
  u.resultTree = OpenTreeBeneath(u.resultRoot, error);
  if (u.resultTree) u.resultTree->RemoveStrayTemporaries("");
}

TreeBeneath* ContainedResultTree() {
  EngineState& s = State();
  if (!s.settings.no_change_outside_result || s.unit.resultRoot.empty()) return nullptr;
  if (!s.unit.resultTree || s.unit.resultTree->root() != s.unit.resultRoot) {
    int error = 0;
    s.unit.resultTree = OpenTreeBeneath(s.unit.resultRoot, error);
    if (!s.unit.resultTree) RaiseFileError(error, true, "when opening the result folder " + s.unit.resultRoot);
  }
  return s.unit.resultTree.get();
}

void CountFailedWrite() { ++State().diag.failedWrites; }

void WriteResultFile(const std::string& path, const std::string& text) {
  try {
    TreeBeneath* tree = ContainedResultTree();
    if (tree == nullptr) {
      write_f(path, text);
      return;
    }
    const std::string relative = RelativeBeneath(tree->root(), path);
    if (relative.empty()) RaiseRefusedResult(path);
    const ReplaceOutcome outcome = tree->ReplaceFile(relative, text);
    if (LeavesTree(outcome.error)) RaiseRefusedResult(path);
    RaiseReplaceFailure(outcome, path);
  } catch (...) {
    CountFailedWrite();
    throw;
  }
}

void PrepareResultFolder(const std::string& localPath) {
  const std::string folder = ConcatPath(State().unit.resultRoot, localPath);
  TreeBeneath* tree = ContainedResultTree();
  if (tree == nullptr) {
    PrepareFolderByPath(folder);
    return;
  }
  const int error = tree->MakeFolders(localPath);
  if (error == ENOTDIR) RaiseMustBeFolder(folder);
  if (error == EEXIST) {
    RefuseSpecialInPlaceOfFolder(folder);
    return;
  }
  if (LeavesTree(error)) {
    // Refused as a SAVE is: the walk goes on, and each result meant for
    // this folder is refused in its turn.
    CountFailedWrite();
    WriteLine(OutsideError(folder).description());
    return;
  }
  if (error != 0) RaiseFileError(error, true, "when creating a folder: " + folder);
  tree->RemoveStrayTemporaries(localPath);
}

int OpenInResultTree(const std::string& path, int flags) {
  TreeBeneath& tree = *ContainedResultTree();
  int fd = -1;
  const int error = tree.OpenFile(RelativeOrRaise(tree, path), flags, fd);
  if (LeavesTree(error)) RaiseOutside(path);
  if (error != 0) RaiseFileError(error, (flags & O_CREAT) != 0, "when opening a file " + path);
  Descriptor file(fd);
  struct stat st {};
  if (Files().StatOpen(file.get(), st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
    throw EngineError(kErrPathAccess)
        .WithContext("File " + path + kCrLf + "has more than one hard link: it is not written in place.");
  }
  return file.take();
}

}  // namespace tralvex
