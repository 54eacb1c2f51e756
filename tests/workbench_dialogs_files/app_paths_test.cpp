/*
 * Tests ChooseApplicationFolder and CopyMissingFiles on small folder layouts built under a
 * TempFolder. Each parameterized case creates a program folder, then an optional home, an Examples
 * folder or file beside the program, installed Examples, and a known or cleared user folder, and
 * checks which clue folder is chosen. The copy tests check that missing files and empty folders
 * are added, that the user's existing files are kept, that a second run changes nothing, and that
 * each failure returns text naming the place.
 */
#include "workbench/app_paths.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

#include "common/file_io.h"
#include "tests/support/temp_folder.h"

namespace qelm {
namespace {

namespace fs = std::filesystem;
using tralvex::testing_support::TempFolder;

// Parent folders are created first so that nested paths such as from + "/help/a.txt" can be
// written into a fresh TempFolder.
void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A program folder, an installed data folder and a user folder, each
// holding "Examples" only where a case puts one.
struct Layout {
  TempFolder tmp;
  // Every place lives under the one TempFolder, so each case starts with nothing on disk but the
  // folder itself.
  FolderClues clues{"", tmp / "bin", tmp / "share/tralvex", tmp / "user/tralvex"};
};

struct ChoiceCase {
  const char* name;
  bool home;                // QELM_HOME set
  const char* besideProgram;  // "folder", "file" or "" for Examples beside the program
  bool installed;           // Examples in the installed data folder
  bool userFolderKnown;     // a home to keep the user's folder in
  const char* expected;     // "home", "program", "installed" or "user"
};

// Lets gtest print a failing parameter by its case name rather than as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChooseApplicationFolderTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseApplicationFolderTest, FollowsTheOrderOfPlaces) {
  const ChoiceCase& c = GetParam();
  Layout layout;
  FolderClues& clues = layout.clues;
  fs::create_directories(clues.programFolder);
  if (c.home) clues.qelmHome = layout.tmp / "home";
  if (std::string(c.besideProgram) == "folder") fs::create_directories(clues.programFolder + "/Examples");
  // A plain file named Examples is still expected to select the program folder.
  if (std::string(c.besideProgram) == "file") Write(clues.programFolder + "/Examples", "x");
  if (c.installed) fs::create_directories(clues.installedData + "/Examples/help");
  // An empty userData stands for having no home for the user's folder; the InstalledWithoutAHome
  // case then expects installedData.
  if (!c.userFolderKnown) clues.userData.clear();

  // Maps the case's word to the clue it names, read after the clues are adjusted; for example
  // "installed" gives clues.installedData, and any unlisted word gives userData.
  const std::string expected = std::string(c.expected) == "home"      ? clues.qelmHome
                               : std::string(c.expected) == "program" ? clues.programFolder
                               : std::string(c.expected) == "installed" ? clues.installedData
                                                                        : clues.userData;
  EXPECT_EQ(ChooseApplicationFolder(clues), expected);
}

// The last argument names each generated test after ChoiceCase::name, so a failure reads as
// Places/ChooseApplicationFolderTest.FollowsTheOrderOfPlaces/QelmHomeFirst.
INSTANTIATE_TEST_SUITE_P(
    Places, ChooseApplicationFolderTest,
    ::testing::Values(ChoiceCase{"QelmHomeFirst", true, "folder", true, true, "home"},
                      ChoiceCase{"BesideTheProgram", false, "folder", true, true, "program"},
                      // start-up reports a file named Examples in the program's folder
                      ChoiceCase{"FileBesideTheProgram", false, "file", true, true, "program"},
                      ChoiceCase{"InstalledWorksInTheUsersFolder", false, "", true, true, "user"},
                      ChoiceCase{"InstalledWithoutAHome", false, "", true, false, "installed"},
                      // start-up reports the missing folder
                      ChoiceCase{"NowhereFallsBackToTheProgram", false, "", false, true, "program"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The source holds files in subfolders and one empty folder; the destination already holds an
// edited help file and a file only the user has.
TEST(CopyMissingFilesTest, AddsWhatIsMissingAndKeepsTheUsersFiles) {
  TempFolder tmp;
  const std::string from = tmp / "installed", to = tmp / "user/Examples";
  Write(from + "/preferences.txt", "project=hello\\hello.prj");
  Write(from + "/help/help_about_help.txt", "installed help");
  Write(from + "/hello/schema.txt", "schema");
  fs::create_directories(from + "/empty");
  Write(to + "/help/help_about_help.txt", "edited help");
  Write(to + "/mine.prj", "mine");

  // An empty result means the copy succeeded.
  EXPECT_EQ(CopyMissingFiles(from, to), "");
  EXPECT_EQ(tralvex::read_f(to + "/preferences.txt"), "project=hello\\hello.prj");
  EXPECT_EQ(tralvex::read_f(to + "/hello/schema.txt"), "schema");
  EXPECT_EQ(tralvex::read_f(to + "/help/help_about_help.txt"), "edited help");
  EXPECT_EQ(tralvex::read_f(to + "/mine.prj"), "mine");
  EXPECT_TRUE(fs::is_directory(to + "/empty"));
  // A second start changes nothing.
  EXPECT_EQ(CopyMissingFiles(from, to), "");
  EXPECT_EQ(tralvex::read_f(to + "/help/help_about_help.txt"), "edited help");
}

TEST(CopyMissingFilesTest, FailuresNameThePlace) {
  TempFolder tmp;
  const std::string from = tmp / "installed";
  Write(from + "/help/a.txt", "a");
  // A file where a folder must go.
  Write(tmp / "blocked", "x");
  // The destination itself is a plain file, so its folder cannot be created.
  const std::string blocked = CopyMissingFiles(from, tmp / "blocked");
  EXPECT_NE(blocked.find("cannot create " + (tmp / "blocked")), std::string::npos) << blocked;
  // Here user/help is a file, so copying the source's help folder into it fails.
  Write(tmp / "user/help", "x");
  const std::string inner = CopyMissingFiles(from, tmp / "user");
  EXPECT_NE(inner.find("cannot copy " + from + "/help"), std::string::npos) << inner;
  // The source folder does not exist, which is reported as a read failure naming it.
  const std::string missing = CopyMissingFiles(tmp / "none", tmp / "user2");
  EXPECT_NE(missing.find("cannot read " + (tmp / "none")), std::string::npos) << missing;
}

}  // namespace
}  // namespace qelm
