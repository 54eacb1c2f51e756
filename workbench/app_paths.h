#pragma once

// Where the workbench finds its files: the application folder and the
// fixed names beside it.

#include <string>

namespace qelm {

// The folder of the qelm program, unless the environment variable QELM_HOME
// names another one.
std::string ApplicationFolder();

inline constexpr char kExamplesName[] = "Examples";
inline constexpr char kExamplesArchiveName[] = "Examples_Self_Extracting_Archive.exe";
inline constexpr char kAboutHelpFileName[] = "help_about_help.txt";
inline constexpr char kConsoleFileName[] = "console.txt";

// name inside the application folder.
std::string InApplicationFolder(const std::string& name);
// The help folder, relative to the application folder ("Examples" + separator + "help").
std::string HelpFolderName();

}  // namespace qelm
