#include "engine/project/project_unit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "common/descriptor.h"
#include "common/file_io.h"
#include "common/file_system.h"
#include "common/paths.h"
#include "common/text_utils.h"
#include "engine/base/engine_state.h"
#include "engine/base/errors.h"
#include "engine/base/file_errors.h"
#include "engine/base/output.h"
#include "engine/base/step_gate.h"
#include "engine/project/result_tree.h"
#include "engine/project/unit_file.h"
#include "engine/runtime/dialog.h"
#include "engine/runtime/global_queue.h"

namespace tralvex {

namespace {

// p_file and the names derived from it, for a file or for a folder as an item.
void SetItemNames(const std::string& name) {
  UnitNames& u = State().unit;
  u.p_file = name;
  std::tie(u.p_basic, u.p_extension) = SplitNameExt(name);
  u.fileInProgress = u.p_file;
  u.p_rbasic = u.p_basic;
  u.p_rextension = u.p_extension;
  u.p_rfile = u.p_file;
}

void SetFolderNames(const std::string& name) {
  UnitNames& u = State().unit;
  u.currentSourceFolder = JoinPath(u.p_umbrella, u.p_local_path);
  u.currentResultFolder = JoinPath(u.resultRoot, u.p_local_path);
  SetItemNames(name);
}

bool WalkMustEnd() {
  return State().flags.stop || State().unit.p_stop_browsing_project_tree == "T";
}

bool SavingResults() {
  const EngineState& s = State();
  return s.unit.savingRequested == "Y" && s.settings.save_file_mode;
}

// A folder told apart from every other by its device and inode, so that no
// walk needs the folder's path (which may be longer than the host allows).
struct FolderIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

FolderIdentity IdentityOf(const struct stat& st) { return FolderIdentity{st.st_dev, st.st_ino}; }

// A folder being walked: its handle (files and subfolders are opened through
// it) and its identity.
struct WalkedFolder {
  Descriptor handle;
  FolderIdentity identity;
};

struct Walk {
  std::vector<WalkedFolder> folders;
  std::optional<FolderIdentity> resultRoot;  // none when there is no result tree
};

[[noreturn]] void RaiseListing(int error, const std::string& folder) {
  throw FileError(error, true).WithContext("when listing folder: " + folder);
}

// Whether the folder reached through a link lies in the folder of the given
// identity: its parents are climbed until that folder or the top is met.
bool LinkLeadsInto(int parent, const std::string& name, const FolderIdentity& folder) {
  Descriptor current(Files().OpenAt(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  struct stat st {};
  while (current.valid() && Files().StatOpen(current.get(), st) == 0) {
    if (IdentityOf(st) == folder) return true;
    Descriptor up(Files().OpenAt(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    struct stat upSt {};
    if (!up.valid() || Files().StatOpen(up.get(), upSt) != 0 || IdentityOf(upSt) == IdentityOf(st)) return false;
    current = std::move(up);
  }
  return false;
}

// A file of a listing; `error` is 0, or why it cannot be read as known from
// the listing already (errno of a link to nothing, kNotRegularFile).
struct ListedFile {
  std::string name;
  int error = 0;
  bool operator<(const ListedFile& other) const { return name < other.name; }
};

struct Listing {
  std::vector<ListedFile> files;
  std::vector<std::string> folders;
};

// Errors that belong to the entry itself. Others (no file handle or memory
// left) belong to the run: a folder that cannot be listed for them ends the
// walk with a failure report, and a file is read as it was before.
bool IsEntryError(int error) {
  switch (error) {
    case kNotRegularFile: case EACCES: case EPERM: case ENOENT: case ENOTDIR: case ELOOP: case ENXIO: case ENODEV:
    case EIO: case ENAMETOOLONG:
      return true;
    default:
      return false;
  }
}

bool IsSpecial(unsigned char type) { return type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK; }

// Entries sorted by name. A folder is skipped when it is already being
// walked, or is (or, reached through a link, lies in) the result tree, so
// that no walk loops. False, with error set, when the folder cannot be listed.
bool ListFolder(const Walk& walk, Listing& listing, int& error) {
  const int folder = walk.folders.back().handle.get();
  DIR* dir = Files().ListFolder(folder);
  if (dir == nullptr) {
    error = errno;
    return false;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    Yield();
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    const bool linked = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
    if (linked && Files().StatAt(folder, name.c_str(), st, 0) != 0) {
      listing.files.push_back(ListedFile{name, IsEntryError(errno) ? errno : 0});
      continue;
    }
    const bool isFolder = entry->d_type == DT_DIR || (linked && S_ISDIR(st.st_mode));
    if (!isFolder) {
      const bool special = IsSpecial(entry->d_type) || (linked && !S_ISREG(st.st_mode));
      listing.files.push_back(ListedFile{name, special ? kNotRegularFile : 0});
      continue;
    }
    if (!linked && Files().StatAt(folder, name.c_str(), st, 0) != 0) {
      listing.files.push_back(ListedFile{name, IsEntryError(errno) ? errno : 0});
      continue;
    }
    const FolderIdentity identity = IdentityOf(st);
    const bool walking = std::any_of(walk.folders.begin(), walk.folders.end(),
                                     [&](const WalkedFolder& w) { return w.identity == identity; });
    const bool inResults = walk.resultRoot && (identity == *walk.resultRoot ||
                                               (entry->d_type != DT_DIR && LinkLeadsInto(folder, name, *walk.resultRoot)));
    if (!walking && !inResults) listing.folders.push_back(name);
  }
  if (errno != 0) {
    error = errno;
    return false;
  }
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.folders.begin(), listing.folders.end());
  return true;
}

// Opens the folder to walk: the unit's folder by its path, a subfolder
// through its parent's handle (links followed: reads are not contained).
// False, with error set, when it cannot be opened.
bool EnterFolder(Walk& walk, const std::string& name, const std::string& path, int& error) {
  const int parent = walk.folders.empty() ? AT_FDCWD : walk.folders.back().handle.get();
  const std::string& opened = walk.folders.empty() ? path : name;
  Descriptor handle(Files().OpenAt(parent, opened.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  struct stat st {};
  if (!handle.valid() || Files().StatOpen(handle.get(), st) != 0) {
    error = errno;
    return false;
  }
  walk.folders.push_back(WalkedFolder{std::move(handle), IdentityOf(st)});
  return true;
}

// Sets the walk's current folder handle for the texts read meanwhile.
class CurrentWalkFolder {
 public:
  explicit CurrentWalkFolder(int handle) : saved_(std::exchange(State().unit.walkFolder, handle)) {}
  ~CurrentWalkFolder() { State().unit.walkFolder = saved_; }
  CurrentWalkFolder(const CurrentWalkFolder&) = delete;
  CurrentWalkFolder& operator=(const CurrentWalkFolder&) = delete;

 private:
  int saved_;
};

void WalkFolder(const std::string& name, Walk& walk) {
  EngineState& s = State();
  UnitNames& u = s.unit;
  if (WalkMustEnd()) return;
  try {
    if (s.flags.projectUnitStarted) QueueEventAtBottom(name, "bof");
    ++u.folderDepth;
    const std::string parentLocalPath = u.p_local_path;
    u.p_local_path = parentLocalPath.empty() ? name : ConcatPath(parentLocalPath, name);
    SetFolderNames(name);
    Drain();
    if (s.flags.endOfText) {
      u.p_local_path = parentLocalPath;
      --u.folderDepth;
      return;
    }
    const std::string sourceFolder = ConcatPath(u.p_umbrella, u.p_local_path);
    u.currentResultFolder = u.resultRoot;
    if (SavingResults()) PrepareResultFolder(u.p_local_path);

    // The unit's own folder must be read; a folder below it that cannot be
    // is skipped, and the walk goes on.
    const bool top = walk.folders.empty();
    Listing listing;
    int error = 0;
    bool entered = EnterFolder(walk, name, sourceFolder, error);
    if (entered && !ListFolder(walk, listing, error)) {
      walk.folders.pop_back();
      entered = false;
    }
    if (!entered && (top || !IsEntryError(error))) RaiseListing(error, sourceFolder);
    if (!entered) SkipUnreadableEntry(sourceFolder, error);
    bool ended = false;
    if (entered) {
      const CurrentWalkFolder current(walk.folders.back().handle.get());
      for (const ListedFile& file : listing.files) {
        if (file.error != 0) SkipUnreadableEntry(FolderWithSlash(u.p_umbrella, u.p_local_path) + file.name, file.error);
        else ConvertWalkedFile(file.name);
        if ((ended = WalkMustEnd())) break;
      }
    }
    for (std::size_t i = 0; !ended && i < listing.folders.size(); ++i) {
      WalkFolder(listing.folders[i], walk);
      ended = WalkMustEnd();
    }
    if (entered) walk.folders.pop_back();

    u.p_local_path = parentLocalPath;
    --u.folderDepth;
    SetFolderNames(name);
    if (s.flags.projectUnitStarted) QueueEventAtBottom(name, "eof");
    Drain();
  } catch (...) {
    const EngineError e = CaughtError();
    SaveError(e.number(), e.description());
    ReRaiseSaved("in ProcessFolder");
  }
}

}  // namespace

void SetUnitNames(const std::string& entry) {
  UnitNames& u = State().unit;
  u.p_local_path.clear();
  u.resultTree.reset();
  // A trailing separator would make the folder its own umbrella and put the
  // result tree inside the walked tree.
  std::string path = entry;
  while (path.size() > 1 && path.back() == Separator(kNativeStyle)) path.pop_back();
  std::tie(u.p_umbrella, u.p_source) = SplitPath(path);
  if (entry.empty()) {
    u.resultRoot.clear();
    u.resultName.clear();
    u.currentResultFolder.clear();
    u.currentSourceFolder.clear();
  } else {
    u.resultRoot = ConcatPath(u.p_umbrella, u.p_shield);
    u.resultName = ConcatPath(u.resultRoot, u.p_source);
    u.currentResultFolder = u.resultRoot;
    u.currentSourceFolder = u.p_umbrella;
  }
  SetItemNames(u.p_source);
}

void SetPerFileNames() {
  UnitNames& u = State().unit;
  SetFolderNames(u.p_file);
  ++State().stats.filesProcessed;
}

std::string ResultPathOfFile() {
  const UnitNames& u = State().unit;
  return FolderWithSlash(u.resultRoot, u.p_local_path) + u.p_rfile;
}

void RecomputeRFile() {
  UnitNames& u = State().unit;
  u.p_rfile = JoinNameExt(u.p_rbasic, u.p_rextension);
}

std::string ParentName() { return SplitPath(State().unit.currentSourceFolder).second; }

std::string RParentName() {
  const UnitNames& u = State().unit;
  return SplitPath(JoinPath(ConcatPath(u.p_umbrella, u.p_shield), u.p_local_path)).second;
}

void ProcessFolder(const std::string& name) {
  Walk walk;
  struct stat st {};
  const std::string& root = State().unit.resultRoot;
  if (!root.empty() && Files().StatAt(AT_FDCWD, root.c_str(), st, 0) == 0) walk.resultRoot = IdentityOf(st);
  WalkFolder(name, walk);
}

void SkipUnreadableEntry(const std::string& path, int error) {
  const std::string reason = error == kNotRegularFile ? "not a regular file" : std::strerror(error);
  const std::string line = "SKIPPED, CANNOT READ: " + path + " (" + reason + ")";
  WriteLine(line);
  const OutputBinding& out = State().output;
  if (OutputSink* console = out.desktopMode ? out.console : out.web) console->UnshownMessage(line);
  ++State().diag.failureReports;
  ++State().diag.skippedEntries;
}

OpenedSourceFile::OpenedSourceFile(int folder, const std::string& name, const std::string& path) {
  int error = 0;
  std::size_t size = 0;
  file_ = OpenRegularFile(folder, name, error, size);
  if (!file_.valid()) {
    skipped_ = IsEntryError(error);
    if (skipped_) SkipUnreadableEntry(path, error);
    return;
  }
  State().unit.sourceFile = file_.get();
  State().unit.sourceSize = size;
}

OpenedSourceFile::~OpenedSourceFile() {
  if (file_.valid()) State().unit.sourceFile = -1;
}

std::string ReadSourceOfFile() {
  const UnitNames& u = State().unit;
  if (u.sourceFile >= 0) return ReadOpenFile(u.sourceFile, u.sourceSize);
  if (u.walkFolder >= 0) return ReadFileAt(u.walkFolder, u.p_file);
  return read_f(FolderWithSlash(u.p_umbrella, u.p_local_path) + u.p_file);
}

}  // namespace tralvex
