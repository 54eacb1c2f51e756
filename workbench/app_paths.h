#pragma once

// Where the workbench finds its files: the application folder and the
// fixed names beside it.
//
// The application folder holds "Examples" (preferences, help files, the
// read-me), "Temp" and "console.txt". It is, in this order:
//  1. the folder named by the environment variable QELM_HOME;
//  2. the program's own folder when "Examples" lies beside the program (the
//     build folder, or a copy of the program kept together with its files);
//  3. for an installed program, whose examples lie in the installed data
//     folder (<prefix>/share/tralvex/Examples): a folder of the user's,
//     $XDG_DATA_HOME/tralvex (~/.local/share/tralvex), because the workbench
//     writes into its application folder and the installed one is not the
//     user's to write; PrepareApplicationFolder copies the installed
//     examples there;
//  4. otherwise the program's folder (start-up then reports the missing
//     "Examples" folder).

#include <string>

namespace qelm {

inline constexpr char kExamplesName[] = "Examples";
inline constexpr char kExamplesArchiveName[] = "Examples_Self_Extracting_Archive.exe";
inline constexpr char kAboutHelpFileName[] = "help_about_help.txt";
inline constexpr char kConsoleFileName[] = "console.txt";

// What the choice of the application folder depends on.
struct FolderClues {
  std::string qelmHome;       // value of QELM_HOME, empty when unset
  std::string programFolder;  // the folder of the qelm program
  std::string installedData;  // the installed data folder (holds "Examples"), empty when not known
  std::string userData;       // the user's folder for the workbench, empty when there is none
};

// The application folder for these clues (rules above).
std::string ChooseApplicationFolder(const FolderClues& clues);
// Copies every file and folder of source that target lacks; files already in
// target (the user's edits) stay as they are. Error text, empty = success.
std::string CopyMissingFiles(const std::string& source, const std::string& target);

// The clues of the running program.
FolderClues CurrentFolderClues();
// The application folder of the running program.
std::string ApplicationFolder();
// The same, after bringing the installed examples into the user's folder
// when that is the one chosen. A failed copy is told on standard error;
// start-up then reports what is missing.
std::string PrepareApplicationFolder();

// name inside the application folder.
std::string InApplicationFolder(const std::string& name);
// The help folder, relative to the application folder ("Examples" + separator + "help").
std::string HelpFolderName();

}  // namespace qelm
