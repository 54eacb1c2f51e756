/*
 * Maps host error codes to the engine's numbered failures, and builds file operations on that
 * mapping. The raising helpers throw EngineError. The folder and save helpers return an empty
 * string on success, or else a readable report. With a TreeBeneath result tree, a path must lie
 * below the tree's root and is made through the tree; an entry that leads out of it turns into a
 * refusal message instead of a write.
 */
#include "engine/base/file_errors.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <new>

#include "common/beneath.h"
#include "common/file_system.h"
#include "common/special_files.h"
#include "common/text_utils.h"
#include "engine/base/errors.h"

namespace tralvex {

namespace {


bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// The refusal of a write that does not lie below the result root.
std::string Refusal(const std::string& root, const std::string& path) {
  return "Attempt to work with unit " + path + kCrLf + "outside of folder" + kCrLf + root;
}

}  // namespace

// Any code not listed falls to the generic path-access failure.
EngineError FileError(int errorCode, bool forFolder) {
  switch (errorCode) {
    case ENOENT:
      // A missing entry counts as a missing path when a folder was being made, and as a missing
      // file otherwise.
      return EngineError(forFolder ? kErrPathNotFound : kErrFileNotFound);
    case ENOTDIR:
      return EngineError(kErrPathNotFound);
    case EEXIST:
      return EngineError(kErrFileExists);
    case ENOSPC:
    case EDQUOT:
      return EngineError(kErrDiskFull);
    case EMFILE:
    case ENFILE:
      return EngineError(kErrTooManyFiles);
    case EWOULDBLOCK:  // a lock held by another opener: the file is shared away
      return EngineError(kErrPermissionDenied);
    case EINVAL:
      return EngineError(kErrBadFileName);
    case EBADF:
      return EngineError(kErrBadFileMode);
    case EIO:
      return EngineError(kErrDeviceIO);
    default:
      return EngineError(kErrPathAccess);
  }
}

EngineError FileError(const FileFailure& failure) {
  return FileError(failure.error, failure.forFolder).WithContext(failure.context);
}

void RaiseReplaceFailure(const ReplaceOutcome& outcome, const std::string& path) {
  const FileFailure failure = ReplaceFailure(outcome, path);
  if (failure.failed()) throw FileError(failure);
}

void write_f(const std::string& path, const std::string& text) {
  const FileFailure failure = ReplaceFile(path, text);
  if (failure.failed()) throw FileError(failure);
}

std::string DeleteFile(const std::string& path) {
  // A path with an embedded NUL is never passed on, because as a C string it would end early; it
  // reports as a bad file name.
  if (!HasNul(path) && Files().RemoveAt(AT_FDCWD, path.c_str(), 0) == 0) return {};
  return FileError(HasNul(path) ? EINVAL : errno).ToString();
}

std::string MakeFolder(const std::string& path) { return MakeFolder(path, kNativeStyle); }

std::string MakeFolder(const std::string& path, PathStyle style) {
  if (!IsAbsolutePath(path, style)) {
    const std::string mark = style == PathStyle::Posix ? "/" : ":";
    return "Missed \"" + mark + "\" when creating folder with name:" + kCrLf + path;
  }
  struct stat st {};
  // 0 means the entry exists. ENOENT and ENOTDIR mean it or a parent is missing, so creation goes
  // on; any other lookup error stops here.
  const int lookup = HasNul(path) ? EINVAL : (Files().StatAt(AT_FDCWD, path.c_str(), st, 0) == 0 ? 0 : errno);
  if (lookup != 0 && lookup != ENOENT && lookup != ENOTDIR) {
    return ExceptionReport(FileError(lookup), "when checking directory: " + path);
  }
  if (lookup == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    if (IsDeviceFifoOrSocket(st.st_mode)) {
      return path + " is a device, FIFO or socket: it is left as it is" + kCrLf + "when making it a folder.";
    }
    // Any other non-folder entry in the way is removed so that the folder can take its name.
    if (Files().RemoveAt(AT_FDCWD, path.c_str(), 0) != 0) {
      return path + "is a file and I cannot delete it" + kCrLf + "when making it a folder:" + kCrLf +
             ExceptionReport(FileError(errno));
    }
  }
  // The recursion on parents ends here, because a bare root that does not exist cannot be created.
  const bool bareRoot = style == PathStyle::Posix ? path == "/" : path.size() == 2;
  if (bareRoot) return "Drive " + path + " does not exist.";
  // Each missing parent is made first by recursion, up to the first one that exists.
  const std::string parentError = MakeFolder(FolderOf(path, style), style);
  if (!parentError.empty()) return parentError;
  // EEXIST is accepted when a folder now stands there, for example one made by someone else after
  // the lookup.
  if (Files().MakeFolderAt(AT_FDCWD, path.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(path))) {
    return ExceptionReport(FileError(errno, true), "when creating a folder: " + path);
  }
  return {};
}

std::string MakeFolderInResult(const std::string& path, TreeBeneath* resultTree) {
  if (resultTree == nullptr) return MakeFolder(path);
  const std::string relative = RelativeBeneath(resultTree->root(), path);
  // An empty relative path means the path does not lie below the root by name.
  if (relative.empty()) return Refusal(resultTree->root(), path);
  const int error = resultTree->MakeFolders(relative);
  if (LeavesTree(error)) return Refusal(resultTree->root(), NormalizedPath(path));
  if (error != 0) return ExceptionReport(FileError(error, true), "when creating a folder: " + path);
  return {};
}

std::string SaveFileInResult(const std::string& path, const std::string& text, TreeBeneath* resultTree) {
  try {
    if (resultTree == nullptr) {
      const std::string folderError = MakeFolder(SplitPath(path).first);
      if (!folderError.empty()) return folderError;
      write_f(path, text);
      return {};
    }
    const std::string relative = RelativeBeneath(resultTree->root(), path);
    if (relative.empty()) return Refusal(resultTree->root(), path);
    const std::string folder = SplitPath(relative).first;
    // A file directly in the root has no folder to make.
    const int folderError = folder.empty() ? 0 : resultTree->MakeFolders(folder);
    if (LeavesTree(folderError)) return Refusal(resultTree->root(), NormalizedPath(path));
    if (folderError != 0) {
      return ExceptionReport(FileError(folderError, true), "when creating a folder: " + SplitPath(path).first);
    }
    // Empty text leaves only the folders made; no file is written.
    if (text.empty()) return {};
    const ReplaceOutcome outcome = resultTree->ReplaceFile(relative, text);
    if (LeavesTree(outcome.error)) return Refusal(resultTree->root(), NormalizedPath(path));
    // Throws on failure, and the catch below turns that into the returned report.
    RaiseReplaceFailure(outcome, path);
  } catch (const EngineError& e) {
    return ExceptionReport(e, "when saving file with name: " + kCrLf + path);
  } catch (const std::bad_alloc&) {
    return ExceptionReport(EngineError(kErrOutOfMemory), "when saving file with name: " + kCrLf + path);
  }
  return {};
}

std::int64_t FileLength(const std::string& path) {
  struct stat st {};
  if (path.empty() || HasNul(path) || Files().StatAt(AT_FDCWD, path.c_str(), st, 0) != 0) {
    const int error = path.empty() ? ENOENT : (HasNul(path) ? EINVAL : errno);
    // ENOTDIR, a file standing where a parent folder should be, is reported as file not found,
    // like a plain missing file.
    throw FileError(error == ENOTDIR ? ENOENT : error);
  }
  // Folders and other non-regular entries report length 0 rather than their stat size.
  return S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
}

}  // namespace tralvex
