// Whole project trees converted from disk through the public engine: the
// folder walk, its events, result names and the RESULT_FILES tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/temp_folder.h"
#include "tralvex/converter_engine.h"

#include "support/console_capture.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;

using Console = test_support::ConsoleCapture;

// The fixture folder holds the source tree, copied into each test's own folder, and the expected
// contents of RESULT_FILES.
const std::string kFixture = std::string(TRALVEX_SOURCE_DIR) + "/tests/scenarios/fixtures/project_tree";

// Logs the folder and text events into the variable "log"; every word is
// written in angle brackets behind the file's name.
const std::string kEchoSchema =
    "-  .bof  ..&log.\"[bof $token ]\"\r\n"
    "   .eof  ..&log.\"[eof $token ]\"\r\n"
    "   .bot  ..&log.\"[bot $p_file ]\"  :\"[$p_file ]\"\r\n"
    "   .w  :\"<$token >\"\r\n"
    "   .eot  .end\r\n";

// Every file of a tree, by its path relative to the tree, with its bytes.
std::map<std::string, std::string> TreeFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  // A missing tree gives an empty map, so a comparison fails as unequal instead of throwing.
  if (!fs::exists(root)) return files;
  // Only regular files are kept, keyed by their path relative to root, so results compare by name
  // and bytes alone.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), root).string()] = bytes.str();
  }
  return files;
}

class ProjectTreeScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test converts its own copy, so RESULT_FILES is made beside it inside the temporary
    // folder and never in the fixture.
    fs::copy(kFixture + "/src", dir / "src", fs::copy_options::recursive);
    engine.give_write_method(&console, "D");
  }

  // Compiles the schema from the screen, then converts the fixture tree.
  void ConvertTree(const std::string& schemaStatements, const std::string& save = "Y") {
    engine.Go("", "Schema\r\n\\\\\r\n" + schemaStatements, "N", "N");
    // The save flag is passed through; "N" walks the tree and runs the schema without writing
    // results.
    engine.Go(dir / "src", "", "Y", save);
  }

  std::map<std::string, std::string> Results() const { return TreeFiles(dir / "RESULT_FILES"); }

  testing_support::TempFolder dir;
  ConverterEngine engine;
  Console console;
};

// Besides matching the expected tree, the console must name each written path and count 4 files,
// and p_processed_files lists the names upper-cased, one per line.
TEST_F(ProjectTreeScenario, ResultTreeMirrorsTheSourceTree) {
  ConvertTree(kEchoSchema);
  EXPECT_EQ(Results(), TreeFiles(kFixture + "/expected")) << console.text;
  EXPECT_EQ(engine.FailureReportCount(), 0) << console.text;
  EXPECT_NE(console.text.find("WRITING TO DISK: " + (dir / "RESULT_FILES/src/sub/deeper/d.txt")), std::string::npos);
  EXPECT_NE(console.text.find("  Files processed = 4\r\n"), std::string::npos) << console.text;
  EXPECT_EQ(engine.GetVariableByName("p_processed_files"), "A.TXT\nB.DAT\nC.TXT\nD.TXT\n");
}

// The log shows a folder's files before its subfolders, each folder framed by bof and eof carrying
// its own name, down to "deeper" and back out.
TEST_F(ProjectTreeScenario, FilesComeBeforeSubfoldersAndFoldersAreFramedByEvents) {
  ConvertTree(kEchoSchema);
  EXPECT_EQ(engine.GetVariableByName("log"),
            "[bof src][bot a.txt][bot b.dat][bof sub][bot c.txt][bof deeper][bot d.txt][eof deeper][eof sub]"
            "[eof src]");
}

// For .txt files the first statement answers bot and sets p_rextension to "htm", so those results
// end in ".htm" while b.dat keeps its name, and a.htm still holds the echoed words.
TEST_F(ProjectTreeScenario, SchemaRenamesTheResultExtension) {
  ConvertTree("-  \"txt\".bot  ..=p_rextension.\"htm\"\r\n" + kEchoSchema);
  const auto results = Results();
  std::string names;
  for (const auto& [name, bytes] : results) names += name + ";";
  EXPECT_EQ(names, "src/a.htm;src/b.dat;src/sub/c.htm;src/sub/deeper/d.htm;");
  EXPECT_EQ(results.at("src/a.htm"), "<one><two>");  // the renaming statement answered "bot"
}

TEST_F(ProjectTreeScenario, StopBrowsingEndsTheWalkAfterTheCurrentFile) {
  ConvertTree("-  \"dat\".bot  ..=p_stop_browsing_project_tree.\"T\"  ..&log.\"[stop]\"\r\n" + kEchoSchema);
  EXPECT_EQ(engine.GetVariableByName("log"), "[bof src][bot a.txt][stop][eof src]");
  const auto results = Results();
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(results.count("src/b.dat"), 1u);
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES/src/sub"));
}

// A plain file stands where the folder RESULT_FILES/src/sub must go; the run must still produce
// the full expected tree.
TEST_F(ProjectTreeScenario, AFileStandingWhereAResultFolderGoesIsReplaced) {
  fs::create_directories(dir / "RESULT_FILES/src");
  std::ofstream(dir / "RESULT_FILES/src/sub") << "in the way";
  ConvertTree(kEchoSchema);
  EXPECT_EQ(Results(), TreeFiles(kFixture + "/expected")) << console.text;
}

// With save "N" the log matches a saving run, but RESULT_FILES is never made and no write is
// reported.
TEST_F(ProjectTreeScenario, WithoutSavingTheWalkRunsButNothingIsWritten) {
  ConvertTree(kEchoSchema, "N");
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES"));
  EXPECT_EQ(engine.GetVariableByName("log"),
            "[bof src][bot a.txt][bot b.dat][bof sub][bot c.txt][bof deeper][bot d.txt][eof deeper][eof sub]"
            "[eof src]");
  EXPECT_EQ(console.text.find("WRITING TO DISK"), std::string::npos);
}

// A link inside the result tree points outside; at eof of src the schema saves the log three times
// and makes a folder, and only "kept.txt", which stays in the tree, is written.
TEST_F(ProjectTreeScenario, SchemaWritesStayInsideTheResultTree) {
  fs::create_directories(dir / "outside");
  fs::create_directories(dir / "RESULT_FILES/src");
  fs::create_directory_symlink(dir / "outside", dir / "RESULT_FILES/src/link");
  ConvertTree(
      "-  \"src\".eof  ..SAVE$log.\"kept.txt\"  ..SAVE$log.\"../escaped.txt\"  ..SAVE$log.\"src/link/x.txt\""
      "  ..MKDI.\"src/link/made\"\r\n" +
      kEchoSchema);
  // An empty log would make the comparison with kept.txt below pass for a wrong reason.
  ASSERT_NE(engine.GetVariableByName("log"), "") << console.text;
  EXPECT_EQ(Results().at("kept.txt"), engine.GetVariableByName("log"));
  EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  // Each named as joined, not as resolved.
  for (const char* refused : {"RESULT_FILES/../escaped.txt", "RESULT_FILES/src/link/x.txt", "RESULT_FILES/src/link/made"}) {
    // Each refusal must name the path as joined, with ".." or the link left in, and the result
    // folder it left.
    EXPECT_NE(console.text.find("Attempt to work with unit " + (dir / refused) + "\r\noutside of folder\r\n" +
                                (dir / "RESULT_FILES") + "\r\n"),
              std::string::npos)
        << refused << "\n" << console.text;
  }
}

// A link from src/sub/loop back to src: the result tree must equal the expected one, so no results
// are written under loop.
TEST_F(ProjectTreeScenario, ALinkBackUpTheTreeDoesNotLoop) {
  fs::create_directory_symlink(dir / "src", dir / "src/sub/loop");
  ConvertTree(kEchoSchema);
  EXPECT_EQ(Results(), TreeFiles(kFixture + "/expected")) << console.text;
}

}  // namespace
}  // namespace tralvex
