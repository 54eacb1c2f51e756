#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <new>

#include "engine/diagnostics/errors.h"  // failure numbers only

namespace tralvex {

namespace fs = std::filesystem;

namespace {

const std::string kCrLf = "\r\n";

// Closes the descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result (a late write error shows up here).
  int release() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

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

// A name beside the target, so that the final rename stays on one file system.
std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const std::string name = ".tralvex-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
  return ConcatPath(SplitPath(path).first, name);
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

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

std::string read_f(const std::string& path) {
  try {
    if (path.empty() || HasNul(path)) return {};
    // Non-blocking, so that naming a pipe cannot hang the engine.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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
  const std::string temporary = TemporaryNameBeside(target);
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) FailWriting(errno, true, opening);
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd.get(), old.st_mode & 07777);
  if (!WriteAll(fd.get(), text) || fd.release() != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    FailWriting(error, false, "when writing a file " + kCrLf + path + kCrLf + "in \"write_f\" module.");
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    FailWriting(error, false,
                "when deleting before writing to file " + kCrLf + path + kCrLf + "in \"write_f\" module.");
  }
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

std::string InsideFolderOnDisk(const std::string& root, const std::string& path) {
  const std::string outside = "Attempt to work with unit " + path + kCrLf + "outside of folder" + kCrLf + root;
  if (root.empty()) return InsideFolder(root, path);
  if (HasNul(root) || HasNul(path)) return outside;
  if (IsAbsolutePath(root) && IsAbsolutePath(path)) {
    const std::string literal = InsideFolder(root, path);
    if (!literal.empty()) return literal;
  }
  std::error_code ec;
  const fs::path realRoot = fs::weakly_canonical(NormalizedPath(root), ec);
  if (ec) return "Exceptions when compressing name: " + kCrLf + root;
  const fs::path realPath = fs::weakly_canonical(NormalizedPath(path), ec);
  if (ec) return "Exceptions when compressing name: " + kCrLf + path;
  return InsideFolder(realRoot.string(), realPath.string()).empty() ? std::string() : outside;
}

std::string MakeFolderInResult(const std::string& path, const std::string& resultRoot, bool noChangeOutsideResult) {
  if (!noChangeOutsideResult || resultRoot.empty()) return MakeFolder(path);
  const std::string refusal = InsideFolderOnDisk(resultRoot, path);
  return refusal.empty() ? MakeFolder(NormalizedPath(path)) : refusal;
}

std::string SaveFileInResult(const std::string& path, const std::string& text, const std::string& resultRoot,
                             bool noChangeOutsideResult) {
  std::string target = path;
  if (noChangeOutsideResult && !resultRoot.empty()) {
    const std::string refusal = InsideFolderOnDisk(resultRoot, path);
    if (!refusal.empty()) return refusal;
    // The approved form: the file system must not resolve ".." through a link.
    target = NormalizedPath(path);
  }
  const std::string folderError = MakeFolder(SplitPath(target).first);
  if (!folderError.empty()) return folderError;
  try {
    write_f(target, text);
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
