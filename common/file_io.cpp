/*
 * Whole-file reads, atomic whole-file replaces and path questions, all through the installed
 * FileSystem returned by Files(). A read runs OpenRegularFile, which checks the type on the opened
 * descriptor itself, and then ReadOpenFile. ReadFileAt joins the two, and read_f applies it from
 * the working folder. ReplaceFile first resolves a link to its target, then opens the containing
 * folder and hands the write to ReplaceFileAt. ReplaceFailure turns the outcome into a FileFailure
 * with module-worded context.
 */
#include "common/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "common/descriptor.h"
#include "common/file_system.h"
#include "common/memory_advice.h"
#include "common/text_utils.h"
#include "common/paths.h"

namespace tralvex {

namespace fs = std::filesystem;

namespace {


// A path with an embedded NUL would be cut short at c_str() and name another file, so every caller
// refuses it before any system call.
bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

std::string OpeningContext(const std::string& path) {
  return "when opening a file " + kCrLf + path + kCrLf + " in \"write_f\" module.";
}

}  // namespace

// Only the Create step sets forFolder, so an ENOENT there reads as a missing path rather than a
// missing file. The Rename step uses the Target wording without its "not a regular file" prefix.
FileFailure ReplaceFailure(const ReplaceOutcome& outcome, const std::string& path) {
  switch (outcome.failedStep) {
    case ReplaceStep::None:
      break;
    case ReplaceStep::Target:
      return {outcome.error, false,
              "not a regular file" + kCrLf + "when deleting before writing to file " + kCrLf + path + kCrLf +
                  "in \"write_f\" module."};
    case ReplaceStep::Create:
      return {outcome.error, true, OpeningContext(path)};
    case ReplaceStep::Write:
      return {outcome.error, false, "when writing a file " + kCrLf + path + kCrLf + "in \"write_f\" module."};
    case ReplaceStep::Rename:
      return {outcome.error, false,
              "when deleting before writing to file " + kCrLf + path + kCrLf + "in \"write_f\" module."};
  }
  // Reached only for ReplaceStep::None; a default FileFailure has error 0, so failed() is false.
  return {};
}

Descriptor OpenRegularFile(int folder, const std::string& name, int& error, std::size_t& size) {
  error = 0;
  size = 0;
  if (name.empty() || HasNul(name)) {
    error = ENOENT;
    return Descriptor();
  }
  // Non-blocking, so that naming a pipe cannot hang the engine.
  Descriptor fd(Files().OpenAt(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
  struct stat st {};
  // errno comes from whichever call failed, openat or fstat. It is read before the return, so the
  // Descriptor's close cannot overwrite it.
  if (!fd.valid() || Files().StatOpen(fd.get(), st) != 0) {
    error = errno;
    return Descriptor();
  }
  // A FIFO opened non-blocking ends here and is closed by the Descriptor without any read.
  if (!S_ISREG(st.st_mode)) {
    error = kNotRegularFile;
    return Descriptor();
  }
  // Only a hint for the reserve in ReadOpenFile; the loop there reads to the end whatever the
  // size.
  size = static_cast<std::size_t>(st.st_size);
  return fd;
}

// Reads in 64 KB chunks until read returns 0 and retries on EINTR. Any other read error, or a
// failed allocation, gives an empty string, so a partial text never comes back. A 100 KB file
// takes reads of 65536 and 36864 bytes and then 0.
std::string ReadOpenFile(int fd, std::size_t size) {
  try {
    std::string text;
    text.reserve(size);
    // The advice is given before the buffer is written, as AdviseHugePages requires.
    AdviseHugePages(text.data(), text.capacity());
    char buffer[65536];
    for (;;) {
      const ssize_t n = Files().Read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return {};
      if (n == 0) return text;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  } catch (...) {
    return {};
  }
}

// The error and size are dropped, so a failure looks the same as an empty file.
std::string ReadFileAt(int folder, const std::string& name) {
  int error = 0;
  std::size_t size = 0;
  const Descriptor fd = OpenRegularFile(folder, name, error, size);
  return fd.valid() ? ReadOpenFile(fd.get(), size) : std::string();
}

// AT_FDCWD makes a relative path resolve against the working folder; an absolute path is used as
// given.
std::string read_f(const std::string& path) { return ReadFileAt(AT_FDCWD, path); }

FileFailure ReplaceFile(const std::string& path, const std::string& text) {
  // With empty text nothing is written, any existing file stays as it was, and success is
  // reported.
  if (path.empty() || text.empty()) return {};
  if (HasNul(path)) return {EINVAL, true, OpeningContext(path)};
  // A link is written through, as an in-place write would, and stays a link.
  std::string target = path;
  struct stat link {};
  // The check applies only when the final name is itself a link. weakly_canonical follows the
  // whole chain, so the rename replaces the target file and the link stays. If resolving fails,
  // the path is used as given.
  if (Files().StatAt(AT_FDCWD, path.c_str(), link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (!ec) target = real.string();
  }
  // An empty folder part means a bare name, so the working folder is opened as ".".
  const auto [folderName, name] = SplitPath(target);
  Descriptor folder(
      Files().OpenAt(AT_FDCWD, folderName.empty() ? "." : folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!folder.valid()) return {errno, true, OpeningContext(path)};
  return ReplaceFailure(ReplaceFileAt(folder.get(), name, text), path);
}

// The path is made absolute when possible, otherwise used as given. "." and ".." are then resolved
// by name, and trailing slashes are dropped except for a lone "/". For example, "/a/b/../c/" gives
// "/a/c".
std::string NormalizedPath(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  std::string normal = (ec ? fs::path(path) : absolute).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// The final link is not followed, so a link to nothing still counts as existing.
bool PathExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && !HasNul(path) && Files().StatAt(AT_FDCWD, path.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Links are followed, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && !HasNul(path) && Files().StatAt(AT_FDCWD, path.c_str(), st, 0) == 0 && S_ISDIR(st.st_mode);
}

int LookUpPath(const std::string& path, struct stat& st) {
  if (HasNul(path)) return EINVAL;
  if (Files().StatAt(AT_FDCWD, path.c_str(), st, 0) == 0) return 0;
  // For "a/b" where "a" is a regular file, stat gives ENOTDIR; that is reported as a plain missing
  // name.
  return errno == ENOTDIR ? ENOENT : errno;
}

int MakeFolderPath(const std::string& path) {
  if (HasNul(path)) return EINVAL;
  if (path.empty() || IsFolder(path)) return 0;
  // The search starts at index 1, so the leading "/" of an absolute path is never tried as a
  // prefix. For "/a/b" the steps make "/a" and then "/a/b". Prefixes ending in a separator, from
  // "a//b" or a trailing "/", are skipped.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string prefix = path.substr(0, end);
    if (!prefix.empty() && prefix.back() != '/' && Files().MakeFolderAt(AT_FDCWD, prefix.c_str(), 0777) != 0) {
      const int error = errno;
      if (error != EEXIST) return error;
      // EEXIST is accepted only when the existing entry, links followed, is a folder.
      if (!IsFolder(prefix)) return ENOTDIR;
    }
    // The last pass uses substr(0, npos), the whole path, so the full folder is the final one
    // made.
    if (end == std::string::npos) return 0;
  }
}

}  // namespace tralvex
