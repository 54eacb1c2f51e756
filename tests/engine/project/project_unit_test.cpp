/*
 * Tests how a project unit is named from its entry path, how one file is named inside that unit,
 * and how ProcessFolder ends a walk. Each test starts from the fixture's fresh engine state.
 * SetUnitNames must run first, because it sets the umbrella, the source and the result roots that
 * SetPerFileNames, ResultPathOfFile and ProcessFolder then build on.
 */
#include "engine/project/project_unit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/project/project_fixture.h"
#include "support/faulty_file_system.h"
#include "support/raised.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using project_test::ProjectFixture;
using testing_support::FaultyFileSystem;
using testing_support::FileOp;
using testing_support::Raised;

class ProjectUnitTest : public ProjectFixture {};

// The table traces SetUnitNames. The entry's parent becomes the umbrella, its last component
// becomes the source, and RESULT_FILES under the umbrella becomes the result root. For example,
// "/proj/src/" with its trailing slash still gives the source "src" and the result name
// "/proj/RESULT_FILES/src", and "/top" gives the umbrella "/".
TEST_F(ProjectUnitTest, UnitNamesFromTheEntry) {
  struct Case {
    const char* entry;
    const char* umbrella;
    const char* source;
    const char* resultRoot;
    const char* resultName;
  };
  const Case cases[] = {
      {"/proj/src", "/proj", "src", "/proj/RESULT_FILES", "/proj/RESULT_FILES/src"},
      {"/proj/src/", "/proj", "src", "/proj/RESULT_FILES", "/proj/RESULT_FILES/src"},
      {"/proj/demo.txt", "/proj", "demo.txt", "/proj/RESULT_FILES", "/proj/RESULT_FILES/demo.txt"},
      {"/top", "/", "top", "/RESULT_FILES", "/RESULT_FILES/top"},
      // Without a folder the working directory holds the unit and its results.
      {"name", "", "name", "RESULT_FILES", "RESULT_FILES/name"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    // A stale value is planted first, so the check below shows that SetUnitNames clears
    // p_local_path for every entry.
    State().unit.p_local_path = "stale";
    SetUnitNames(c.entry);
    const UnitNames& u = State().unit;
    EXPECT_EQ(u.p_umbrella, c.umbrella) << c.entry;
    EXPECT_EQ(u.p_source, c.source) << c.entry;
    EXPECT_EQ(u.resultRoot, c.resultRoot) << c.entry;
    EXPECT_EQ(u.resultName, c.resultName) << c.entry;
    EXPECT_EQ(u.currentResultFolder, c.resultRoot) << c.entry;
    // Only the empty entry is special-cased here. The current source folder otherwise equals the
    // umbrella, which for "name" is empty as well.
    EXPECT_EQ(u.currentSourceFolder, std::string(c.entry).empty() ? "" : c.umbrella) << c.entry;
    EXPECT_EQ(u.p_local_path, "") << c.entry;
    EXPECT_EQ(u.p_file, c.source) << c.entry;
  }
}

TEST_F(ProjectUnitTest, NamesOfAFileDeepInTheTree) {
  SetUnitNames("/proj/src");
  UnitNames& u = State().unit;
  u.p_local_path = "src/a";
  u.p_file = "b.txt";
  // SetPerFileNames splits p_file at its dot into a basic name and an extension. It also joins
  // p_local_path under both roots, so "src/a" gives "/proj/src/a" and "/proj/RESULT_FILES/src/a".
  // Each call counts one processed file.
  SetPerFileNames();
  EXPECT_EQ(u.p_basic, "b");
  EXPECT_EQ(u.p_extension, "txt");
  EXPECT_EQ(u.p_rfile, "b.txt");
  EXPECT_EQ(u.fileInProgress, "b.txt");
  EXPECT_EQ(u.currentSourceFolder, "/proj/src/a");
  EXPECT_EQ(u.currentResultFolder, "/proj/RESULT_FILES/src/a");
  EXPECT_EQ(ResultPathOfFile(), "/proj/RESULT_FILES/src/a/b.txt");
  EXPECT_EQ(ParentName(), "a");
  EXPECT_EQ(RParentName(), "a");
  EXPECT_EQ(State().stats.filesProcessed, 1);

  u.p_rextension = "htm";
  // RecomputeRFile rebuilds p_rfile from the result basic name and the result extension. "b" with
  // "htm" gives "b.htm", and an empty extension adds no dot, giving "b". Setting p_rbasic to
  // "index" replaces the basic name, giving "index.html".
  RecomputeRFile();
  EXPECT_EQ(ResultPathOfFile(), "/proj/RESULT_FILES/src/a/b.htm");
  u.p_rextension = "";
  RecomputeRFile();
  EXPECT_EQ(u.p_rfile, "b");
  u.p_rbasic = "index";
  u.p_rextension = "html";
  RecomputeRFile();
  EXPECT_EQ(u.p_rfile, "index.html");

  // With no local path the file lies directly in the entry's umbrella. The parent names then come
  // from "/proj" and "/proj/RESULT_FILES".
  u.p_local_path.clear();
  SetPerFileNames();
  EXPECT_EQ(ParentName(), "proj");
  EXPECT_EQ(RParentName(), "RESULT_FILES");
}

TEST_F(ProjectUnitTest, AFolderThatCannotBeListedEndsTheWalkWithContext) {
  // The entry does not exist, so listing it fails with number 76. The raised description gains the
  // folder's path and then "in ProcessFolder". The saved diagnostic keeps the description without
  // that last line.
  SetUnitNames(dir / "missing");
  State().unit.savingRequested = "N";
  const EngineError e = Raised([] { ProcessFolder("missing"); });
  EXPECT_EQ(e.number(), 76);
  EXPECT_EQ(e.description(),
            "Path not found\r\nwhen listing folder: " + (dir / "missing") + "\r\nin ProcessFolder");
  EXPECT_EQ(State().diag.savedNumber, 76);
  EXPECT_EQ(State().diag.savedDescription, "Path not found\r\nwhen listing folder: " + (dir / "missing"));
}

TEST_F(ProjectUnitTest, NothingHappensOnceTheWalkMustEnd) {
  fs::create_directories(dir / "src");
  SetUnitNames(dir / "src");
  State().unit.savingRequested = "Y";
  State().settings.save_file_mode = true;
  // Two separate end conditions are checked one after the other: p_stop_browsing_project_tree set
  // to "T", then flags.stop. Either one makes ProcessFolder do nothing, so no result root is made
  // and the depth stays 0.
  State().unit.p_stop_browsing_project_tree = "T";
  ProcessFolder("src");
  State().unit.p_stop_browsing_project_tree = "";
  State().flags.stop = true;
  ProcessFolder("src");
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES"));
  EXPECT_EQ(State().unit.folderDepth, 0);
}

TEST_F(ProjectUnitTest, AnUndeletableFileInPlaceOfTheResultFolderStopsAll) {
  fs::create_directories(dir / "src");
  fs::create_directories(dir / "RESULT_FILES");
  { std::FILE* f = std::fopen((dir / "RESULT_FILES/src").c_str(), "w"); std::fclose(f); }
  SetUnitNames(dir / "src");
  State().unit.savingRequested = "Y";
  State().settings.save_file_mode = true;
  FaultyFileSystem readOnly;
  // Every removal on a path matching "src" fails with EACCES. The blocking file therefore
  // survives, and the walk raises number 2064 instead of going on.
  readOnly.Fail(FileOp::Remove, EACCES, 1, FaultyFileSystem::kEveryTime, "src");
  const EngineError e = Raised([] { ProcessFolder("src"); });
  EXPECT_GE(readOnly.failures(), 1);
  EXPECT_TRUE(fs::is_regular_file(dir / "RESULT_FILES/src"));
  EXPECT_EQ(e.number(), 2064);
  EXPECT_EQ(e.description(), "File " + (dir / "RESULT_FILES/src") +
                                 " must be a folder.\r\nCannot delete it.\r\nPerhaps former source project tree "
                                 "\r\nis read-only and is non-compatible with the new.\r\nin ProcessFolder");
}

}  // namespace
}  // namespace tralvex
