#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>

#include "common/atomic_replace.h"
#include "common/beneath.h"
#include "common/descriptor.h"
#include "engine/diagnostics/errors.h"  // failure numbers only

namespace tralvex {

namespace fs = std::filesystem;

namespace {

const std::string kCrLf = "\r\n";

bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

std::string ExceptionText(const EngineError& e) {
  return "Exception " + std::to_string(e.number()) + " " + e.description();
}

// The failure with the step's context appended, as the catching routine
// would store and raise it again. Built here rather than through the engine's
// saved error, because the workbench links these helpers without the engine store.
[[noreturn]] void FailWriting(int errorCode, bool forFolder, const std::string& context) {
  const EngineError e = FileError(errorCode, forFolder);
  throw EngineError(e.number(), e.description() + kCrLf + context);
}

// The refusal of a write that does not lie below the result root.
std::string Refusal(const std::string& root, const std::string& path) {
  return "Attempt to work with unit " + path + kCrLf + "outside of folder" + kCrLf + root;
}

}  // namespace

void RaiseReplaceFailure(const ReplaceOutcome& outcome, const std::string& path) {
  const std::string opening = "when opening a file " + kCrLf + path + kCrLf + " in \"write_f\" module.";
  switch (outcome.failedStep) {
    case ReplaceStep::None:
      return;
    case ReplaceStep::Target:
      FailWriting(outcome.error, false,
                  "not a regular file" + kCrLf + "when deleting before writing to file " + kCrLf + path + kCrLf +
                      "in \"write_f\" module.");
    case ReplaceStep::Create:
      FailWriting(outcome.error, true, opening);
    case ReplaceStep::Write:
      FailWriting(outcome.error, false, "when writing a file " + kCrLf + path + kCrLf + "in \"write_f\" module.");
    case ReplaceStep::Rename:
      FailWriting(outcome.error, false,
                  "when deleting before writing to file " + kCrLf + path + kCrLf + "in \"write_f\" module.");
  }
}

EngineError FileError(int errorCode, bool forFolder) {
  switch (errorCode) {
    case ENOENT:
      return forFolder ? EngineError(kErrPathNotFound, "Path not found") : EngineError(kErrFileNotFound, "File not found");
    case ENOTDIR:
      return EngineError(kErrPathNotFound, "Path not found");
    case EEXIST:
      return EngineError(58, "File already exists");
    case ENOSPC:
    case EDQUOT:
      return EngineError(61, "Disk full");
    case EMFILE:
    case ENFILE:
      return EngineError(67, "Too many files");
    case EWOULDBLOCK:  // a lock held by another opener: the file is shared away
      return EngineError(70, "Permission denied");
    case EINVAL:
      return EngineError(52, "Bad file name or number");
    case EBADF:
      return EngineError(kErrBadFileMode, "Bad file mode");
    case EIO:
      return EngineError(57, "Device I/O error");
    default:
      return EngineError(kErrPathAccess, "Path/File access error");
  }
}

std::string ReadFileAt(int folder, const std::string& name) {
  try {
    if (name.empty() || HasNul(name)) return {};
    // Non-blocking, so that naming a pipe cannot hang the engine.
    Descriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return {};
      if (n == 0) return text;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  } catch (...) {
    return {};
  }
}

std::string read_f(const std::string& path) { return ReadFileAt(AT_FDCWD, path); }

void write_f(const std::string& path, const std::string& text) {
  if (path.empty() || text.empty()) return;
  const std::string opening = "when opening a file " + kCrLf + path + kCrLf + " in \"write_f\" module.";
  if (HasNul(path)) FailWriting(EINVAL, true, opening);
  // A link is written through, as an in-place write would, and stays a link.
  std::string target = path;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (!ec) target = real.string();
  }
  const auto [folderName, name] = SplitPath(target);
  Descriptor folder(::open(folderName.empty() ? "." : folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) FailWriting(errno, true, opening);
  const ReplaceOutcome outcome = ReplaceFileAt(folder.get(), name, text);
  RaiseReplaceFailure(outcome, path);
}

std::string DeleteFile(const std::string& path) {
  if (!HasNul(path) && ::unlink(path.c_str()) == 0) return {};
  const EngineError e = FileError(HasNul(path) ? EINVAL : errno);
  return std::to_string(e.number()) + " " + e.description();
}

std::string MakeFolder(const std::string& path, PathStyle style) {
  if (!IsAbsolutePath(path, style)) {
    const std::string mark = style == PathStyle::Posix ? "/" : ":";
    return "Missed \"" + mark + "\" when creating folder with name:" + kCrLf + path;
  }
  struct stat st {};
  const int lookup = HasNul(path) ? EINVAL : (::stat(path.c_str(), &st) == 0 ? 0 : errno);
  if (lookup != 0 && lookup != ENOENT && lookup != ENOTDIR) {
    return ExceptionText(FileError(lookup)) + kCrLf + "when checking directory: " + path;
  }
  if (lookup == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    if (::unlink(path.c_str()) != 0) {
      return path + "is a file and I cannot delete it" + kCrLf + "when making it a folder:" + kCrLf +
             ExceptionText(FileError(errno));
    }
  }
  const bool bareRoot = style == PathStyle::Posix ? path == "/" : path.size() == 2;
  if (bareRoot) return "Drive " + path + " does not exist.";
  const std::string parentError = MakeFolder(FolderOf(path, style), style);
  if (!parentError.empty()) return parentError;
  if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(path))) {
    return ExceptionText(FileError(errno, true)) + kCrLf + "when creating a folder: " + path;
  }
  return {};
}

std::string NormalizedPath(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  std::string normal = (ec ? fs::path(path) : absolute).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string MakeFolderInResult(const std::string& path, TreeBeneath* resultTree) {
  if (resultTree == nullptr) return MakeFolder(path);
  const std::string relative = RelativeBeneath(resultTree->root(), path);
  if (relative.empty()) return Refusal(resultTree->root(), path);
  const int error = resultTree->MakeFolders(relative);
  if (LeavesTree(error)) return Refusal(resultTree->root(), NormalizedPath(path));
  if (error != 0) return ExceptionText(FileError(error, true)) + kCrLf + "when creating a folder: " + path;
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
    const int folderError = folder.empty() ? 0 : resultTree->MakeFolders(folder);
    if (LeavesTree(folderError)) return Refusal(resultTree->root(), NormalizedPath(path));
    if (folderError != 0) {
      return ExceptionText(FileError(folderError, true)) + kCrLf + "when creating a folder: " + SplitPath(path).first;
    }
    if (text.empty()) return {};
    const ReplaceOutcome outcome = resultTree->ReplaceFile(relative, text);
    if (LeavesTree(outcome.error)) return Refusal(resultTree->root(), NormalizedPath(path));
    RaiseReplaceFailure(outcome, path);
  } catch (const EngineError& e) {
    return ExceptionText(e) + kCrLf + "when saving file with name: " + kCrLf + path;
  } catch (const std::bad_alloc&) {
    return ExceptionText(EngineError(kErrOutOfMemory, "Out of memory")) + kCrLf + "when saving file with name: " +
           kCrLf + path;
  }
  return {};
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && !HasNul(path) && fs::exists(fs::symlink_status(path, ec));
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && !HasNul(path) && fs::is_directory(path, ec);
}

std::int64_t FileLength(const std::string& path) {
  struct stat st {};
  if (path.empty() || HasNul(path) || ::stat(path.c_str(), &st) != 0) {
    const int error = path.empty() ? ENOENT : (HasNul(path) ? EINVAL : errno);
    throw FileError(error == ENOTDIR ? ENOENT : error);
  }
  return S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
}

}  // namespace tralvex
