/*
 * Builds the preferences file's path and turns the project path into and out of the relative form
 * held after "project=". At start-up ProjectCommands reads the file, keeps its text and sets the
 * host's project path from it; saving replaces the whole file with a single "project=" line for
 * the current project path.
 */
#include "workbench/preferences.h"

#include "common/file_io.h"
#include "tralvex/file_errors.h"
#include "workbench/project_commands.h"
#include "workbench/project_files.h"

namespace qelm {

using tralvex::Separator;

std::string PreferencesFile(const std::string& examplesFolder, PathStyle style) {
  return examplesFolder + Separator(style) + "preferences.txt";
}

std::string ProjectNameInPreferences(const std::string& projectPath, const std::string& examplesFolder,
                                     PathStyle style) {
  // No project gives an empty name, so the file then holds "project=" alone.
  if (projectPath.empty()) return {};
  // The base names a file inside the examples folder, so names count from it.
  return tralvex::RelativePath(examplesFolder + Separator(style) + "nothing", projectPath, style);
}

std::string ProjectFromPreferences(const std::string& text, const std::string& examplesFolder,
                                   const std::string& applicationFolder, PathStyle style) {
  // The value after "project=" is made absolute against the examples folder with its separator
  // appended; an absent value gives an empty path.
  return AbsoluteName(analyse_IniFile("", "project=", text), examplesFolder + Separator(style), applicationFolder,
                      style);
}

void ProjectCommands::load_PreferencesFile() {
  const std::string file = PreferencesFile(examplesFolder());
  // A missing file leaves preferencesText_ as it was, which is empty at start-up, and the project
  // path is still set from it.
  if (tralvex::PathExists(file)) preferencesText_ = tralvex::read_f(file);
  consoleLine("Preferences Text: " + preferencesText_);
  host_.setProjectPath(ProjectFromPreferences(preferencesText_, examplesFolder(), host_.applicationFolder()));
  consoleLine("Project Name: " + host_.projectPath());
}

void ProjectCommands::save_Preferences() {
  const std::string name = ProjectNameInPreferences(host_.projectPath(), examplesFolder());
  try {
    tralvex::write_f(PreferencesFile(examplesFolder()), "project=" + name);
  } catch (...) {
    const std::string text =
        tralvex::ExceptionReport(tralvex::CaughtError(), "when saving preferences.\r\nPreferences may be not saved.");
    consoleBlock(text);
    message(text);
    return;
  }
  consoleBlock("PROJECT: " + name + "\r\nHAS BEEN PUT IN PREFERENCES.");
}

}  // namespace qelm
