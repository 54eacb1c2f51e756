#include "engine/project/project_unit.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <vector>

#include "common/file_io.h"
#include "common/paths.h"
#include "engine/core/engine_state.h"
#include "engine/core/run_driver.h"
#include "engine/core/step_gate.h"
#include "engine/diagnostics/errors.h"
#include "engine/project/unit_file.h"
#include "engine/runtime/global_queue.h"

namespace tralvex {

namespace fs = std::filesystem;

namespace {

const std::string kCrLf = "\r\n";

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

// The result folder of the folder being entered; a file standing in its
// place is deleted first.
void PrepareResultFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder, ec)) && !fs::is_directory(folder, ec)) {
    fs::remove(folder, ec);
    if (fs::exists(fs::symlink_status(folder, ec))) {
      RaiseError2064("File " + folder + " must be a folder." + kCrLf + "Cannot delete it." + kCrLf +
                     "Perhaps former source project tree " + kCrLf +
                     "is read-only and is non-compatible with the new.");
    }
  }
  if (fs::is_directory(folder, ec)) return;
  fs::create_directories(folder, ec);
  if (ec) {
    const EngineError e = FileError(ec.value(), true);
    RaiseNumbered(e.description() + kCrLf + "when creating a folder: " + folder, e.number());
  }
}

std::string RealPath(const std::string& path) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  return ec ? std::string() : real.string();
}

bool LiesIn(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  if (path == folder) return true;
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         (folder.back() == '/' || path[folder.size()] == '/');
}

struct Listing {
  std::vector<std::string> files;
  std::vector<std::string> folders;
};

// Entries sorted by name. A folder reached through a link is skipped when it
// is already being walked or lies in the result tree, so that no walk loops.
Listing ListFolder(const std::string& folder, const std::vector<std::string>& walking) {
  Listing listing;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    const EngineError e = FileError(ec.value(), true);
    RaiseNumbered(e.description() + kCrLf + "when listing folder: " + folder, e.number());
  }
  const std::string realResultRoot = RealPath(State().unit.resultRoot);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    Yield();
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!it->is_directory(typeError)) {
      listing.files.push_back(name);
      continue;
    }
    const std::string real = RealPath(it->path().string());
    if (std::find(walking.begin(), walking.end(), real) != walking.end() || LiesIn(real, realResultRoot)) continue;
    listing.folders.push_back(name);
  }
  if (ec) {
    const EngineError e = FileError(ec.value(), true);
    RaiseNumbered(e.description() + kCrLf + "when listing folder: " + folder, e.number());
  }
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.folders.begin(), listing.folders.end());
  return listing;
}

void WalkFolder(const std::string& name, std::vector<std::string>& walking) {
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
    if (SavingResults()) PrepareResultFolder(ConcatPath(u.resultRoot, u.p_local_path));

    walking.push_back(RealPath(sourceFolder));
    const Listing listing = ListFolder(sourceFolder, walking);
    bool ended = false;
    for (const std::string& file : listing.files) {
      ConvertWalkedFile(file);
      if ((ended = WalkMustEnd())) break;
    }
    for (std::size_t i = 0; !ended && i < listing.folders.size(); ++i) {
      WalkFolder(listing.folders[i], walking);
      ended = WalkMustEnd();
    }
    walking.pop_back();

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
  std::vector<std::string> walking;
  WalkFolder(name, walking);
}

}  // namespace tralvex
