/*
 * Decides which folder the workbench uses as its application folder and, for an installed program,
 * fills the user's data folder with the installed examples. CurrentFolderClues gathers the
 * environment and program locations into a FolderClues value, ChooseApplicationFolder applies the
 * precedence rules to it without touching anything else, and PrepareApplicationFolder adds the
 * copy step when the user's folder is chosen. ApplicationFolder and InApplicationFolder gather the
 * clues again on every call.
 */
#include "workbench/app_paths.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/file_io.h"
#include "common/paths.h"

namespace qelm {

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) { return qEnvironmentVariable(name).toStdString(); }

// $XDG_DATA_HOME/tralvex, or ~/.local/share/tralvex; empty without a home.
std::string UserDataFolder() {
  std::string base = Environment("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME is used; e.g. XDG_DATA_HOME=data with HOME=/home/u gives
  // /home/u/.local/share/tralvex.
  if (!tralvex::IsAbsolutePath(base)) {
    const std::string home = Environment("HOME");
    if (!tralvex::IsAbsolutePath(home)) return "";
    base = tralvex::JoinPath(home, ".local/share");
  }
  return tralvex::JoinPath(base, "tralvex");
}

}  // namespace

std::string ChooseApplicationFolder(const FolderClues& clues) {
  if (!clues.qelmHome.empty()) return clues.qelmHome;
  if (tralvex::PathExists(tralvex::JoinPath(clues.programFolder, kExamplesName))) return clues.programFolder;
  if (!clues.installedData.empty() && tralvex::IsFolder(tralvex::JoinPath(clues.installedData, kExamplesName)))
    return clues.userData.empty() ? clues.installedData : clues.userData;
  return clues.programFolder;
}

std::string CopyMissingFiles(const std::string& source, const std::string& target) {
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) return "cannot create " + target + ": " + ec.message();
  const fs::path from(source);
  fs::recursive_directory_iterator it(from, ec);
  // Errors from the iterator's construction and increment end the loop through ec and are reported
  // after it; an error inside the body returns at once.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path to = fs::path(target) / it->path().lexically_relative(from);
    if (it->is_directory(ec)) {
      fs::create_directories(to, ec);
    } else if (!ec && !fs::exists(fs::symlink_status(to, ec))) {
      fs::copy_file(it->path(), to, ec);
    }
    if (ec) return "cannot copy " + it->path().string() + " to " + to.string() + ": " + ec.message();
  }
  if (ec) return "cannot read " + source + ": " + ec.message();
  return "";
}

FolderClues CurrentFolderClues() {
  FolderClues clues;
  clues.qelmHome = Environment("QELM_HOME");
  clues.programFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  // QELM_INSTALLED_DATA: the installed data folder relative to the installed
  // program, set by the build from the install layout.
  clues.installedData = (fs::path(clues.programFolder) / QELM_INSTALLED_DATA).lexically_normal().string();
  clues.userData = UserDataFolder();
  return clues;
}

std::string ApplicationFolder() { return ChooseApplicationFolder(CurrentFolderClues()); }

std::string PrepareApplicationFolder() {
  const FolderClues clues = CurrentFolderClues();
  const std::string folder = ChooseApplicationFolder(clues);
  // Only the user's folder gets the copy step; a failed copy is printed but the folder is still
  // returned.
  if (folder.empty() || folder != clues.userData) return folder;
  const std::string failure = CopyMissingFiles(tralvex::JoinPath(clues.installedData, kExamplesName),
                                               tralvex::JoinPath(folder, kExamplesName));
  if (!failure.empty()) std::fprintf(stderr, "qelm: %s\n", failure.c_str());
  return folder;
}

std::string InApplicationFolder(const std::string& name) { return tralvex::JoinPath(ApplicationFolder(), name); }

std::string HelpFolderName() { return tralvex::JoinPath(kExamplesName, "help"); }

}  // namespace qelm
