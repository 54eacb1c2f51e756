/*
 * Tests RunFileCommand, which takes a command word (often carrying a "$name" target) and a
 * parameter and carries out saving, folder making, reading, file length, inclusion into the cursor
 * text and disk-variable opens. The fixture builds a source folder and a result root with saving
 * switched on. Writing commands resolve relative paths under the current result folder and reading
 * ones under the source folder. Refused writes print a three-line message to the console and still
 * return true, while a missing file for FLEN or CLOSE of an unopened variable raises a numbered
 * EngineError.
 */
#include "engine/runtime/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.h"
#include "engine/base/file_errors.h"
#include "engine/project/project_fixture.h"
#include "support/raised.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using project_test::ProjectFixture;
using testing_support::Raised;
const std::string kCrLf = "\r\n";

// A unit "src" beside its result root, with saving requested.
class FileCommandsTest : public ProjectFixture {
 protected:
  // The result folder for unit "src" sits inside the result root, so a relative save lands below
  // the root and passes the containment check; "outside" is a sibling used as an escape target.
  void SetUp() override {
    ProjectFixture::SetUp();
    fs::create_directories(dir / "src/sub");
    fs::create_directories(dir / "RESULT_FILES/src");
    fs::create_directories(dir / "outside");
    UnitNames& u = State().unit;
    u.resultRoot = dir / "RESULT_FILES";
    u.currentSourceFolder = dir / "src";
    u.currentResultFolder = dir / "RESULT_FILES/src";
    // With "Y" writing commands act; the no-op tests switch this to "N".
    u.savingRequested = "Y";
    State().settings.save_file_mode = true;
  }

  // Mode defaults to "P", under which ParameterValue returns the parameter as written rather than
  // looking it up.
  bool Run(const std::string& word, const std::string& parameter, const std::string& mode = "P") {
    return RunFileCommand(word, parameter, mode);
  }

  // Three CRLF-ended lines: the message naming the path, "outside of folder", and the result root
  // the path had to lie in.
  std::string Refusal(const std::string& path) const {
    return "Attempt to work with unit " + path + kCrLf + "outside of folder" + kCrLf + (dir / "RESULT_FILES") + kCrLf;
  }
};

// Lowercase "p" looks the parameter up as a variable and an empty one falls back to the "token"
// variable; "12ab" comes back unchanged; uppercase "P" keeps the literal; "V" with an empty
// parameter gives "".
TEST_F(FileCommandsTest, ParameterValueRule) {
  SetVariable("token", "tok");
  SetVariable("name", "value");
  EXPECT_EQ(ParameterValue("", "p"), "tok");
  EXPECT_EQ(ParameterValue("12ab", "p"), "12ab");
  EXPECT_EQ(ParameterValue("name", "p"), "value");
  EXPECT_EQ(ParameterValue("name", "P"), "name");
  EXPECT_EQ(ParameterValue("", "V"), "");
}

// False means the word is not a file command at all; "SAV" shows that a truncated SAVE is not
// accepted.
TEST_F(FileCommandsTest, OtherWordsAreNotFileCommands) {
  EXPECT_FALSE(Run("hello", "x"));
  EXPECT_FALSE(Run("SAV", "x"));
  EXPECT_FALSE(Run("", ""));
}

// "SAVE$v" writes variable v, a bare "save" writes the result text, backslashes act as separators,
// and an absolute path is accepted when it lies inside the root.
TEST_F(FileCommandsTest, SaveWritesAVariableBelowTheResultRoot) {
  SetVariable("v", "saved text");
  State().output.resultText = "the result";
  EXPECT_TRUE(Run("SAVE$v", "sub\\one.txt"));
  EXPECT_TRUE(Run("save", "two.txt"));
  EXPECT_TRUE(Run("SAVE$v", dir / "RESULT_FILES/abs.txt"));
  EXPECT_EQ(read_f(dir / "RESULT_FILES/src/sub/one.txt"), "saved text");
  EXPECT_EQ(read_f(dir / "RESULT_FILES/src/two.txt"), "the result");
  EXPECT_EQ(read_f(dir / "RESULT_FILES/abs.txt"), "saved text");
  EXPECT_EQ(console.text, "");
}

// A ".." escape, a symlink inside the result folder pointing outside, an absolute outside path and
// the root itself are all refused, so containment is judged on the resolved path and the root does
// not count as inside itself.
TEST_F(FileCommandsTest, WritingCommandsRefusePathsOutsideTheResultRoot) {
  fs::create_directory_symlink(dir / "outside", dir / "RESULT_FILES/src/link");
  SetVariable("v", "x");
  // The refusal names the path as joined, not as resolved.
  struct Case { std::string written; std::string shown; };
  const Case cases[] = {
      {"../../outside/a.txt", dir / "RESULT_FILES/src/../../outside/a.txt"},
      {"link/a.txt", dir / "RESULT_FILES/src/link/a.txt"},
      {dir / "outside/a.txt", dir / "outside/a.txt"},
      {dir / "RESULT_FILES", dir / "RESULT_FILES"},
  };
  for (const Case& c : cases) {
    for (const char* word : {"SAVE$v", "MKDI"}) {
      console.text.clear();
      EXPECT_TRUE(Run(word, c.written));
      EXPECT_EQ(console.text, Refusal(c.shown)) << word << " " << c.written;
    }
  }
  // Neither command created anything outside, despite both returning true.
  EXPECT_FALSE(fs::exists(dir / "outside/a.txt"));
  EXPECT_TRUE(fs::is_empty(dir / "outside"));

  // Clearing this setting lifts the containment check, so the same kind of outside path is now
  // written.
  State().settings.no_change_outside_result = false;
  console.text.clear();
  EXPECT_TRUE(Run("SAVE$v", dir / "outside/free.txt"));
  EXPECT_EQ(read_f(dir / "outside/free.txt"), "x");
  EXPECT_EQ(console.text, "");
}

// Saving switched off, or no current result folder, makes SAVE, MKDI and WOPEN do nothing
// silently; WOPEN does not even register "w" as a disk variable.
TEST_F(FileCommandsTest, WritingCommandsWithoutSavingOrFolderDoNothing) {
  SetVariable("v", "x");
  State().unit.savingRequested = "N";
  EXPECT_TRUE(Run("SAVE$v", "a.txt"));
  EXPECT_TRUE(Run("MKDI", "made"));
  State().unit.savingRequested = "Y";
  State().unit.currentResultFolder.clear();
  EXPECT_TRUE(Run("SAVE$v", "a.txt"));
  EXPECT_TRUE(Run("MKDI", "made"));
  EXPECT_TRUE(Run("WOPEN$w", "w.txt"));
  EXPECT_EQ(console.text, "");
  EXPECT_TRUE(fs::is_empty(dir / "RESULT_FILES/src"));
  EXPECT_FALSE(State().diskVariables && State().diskVariables->GetIndexNotCreate("w") != 0);
}

TEST_F(FileCommandsTest, MakeFolderCreatesBelowTheResultFolder) {
  // "MKDIR" is accepted as well as "MKDI" and creates every missing level of a backslash path.
  EXPECT_TRUE(Run("MKDIR", "x\\y\\z"));
  EXPECT_TRUE(fs::is_directory(dir / "RESULT_FILES/src/x/y/z"));
  EXPECT_EQ(console.text, "");
}

// FLEN without "$" stores into "token"; a missing file reads as an empty variable under READ but
// raises 53 under FLEN.
TEST_F(FileCommandsTest, ReadAndLengthUseTheSourceFolder) {
  write_f(dir / "src/sub/in.txt", "abc");
  EXPECT_TRUE(Run("READ$r", "sub\\in.txt"));
  EXPECT_EQ(GetVariable("r"), "abc");
  EXPECT_TRUE(Run("FLEN", "sub/in.txt"));
  EXPECT_EQ(GetVariable("token"), "3");
  EXPECT_TRUE(Run("FLEN$n", dir / "src/sub/in.txt"));
  EXPECT_EQ(GetVariable("n"), "3");
  EXPECT_TRUE(Run("READ$r", "missing.txt"));
  EXPECT_EQ(GetVariable("r"), "");
  EXPECT_EQ(Raised([&] { Run("FLEN", "missing.txt"); }).number(), 53);
  // Without a source folder a relative path stands as it is.
  State().unit.currentSourceFolder.clear();
  EXPECT_TRUE(Run("READ$r", fs::relative(dir / "src/sub/in.txt").string()));
  EXPECT_EQ(GetVariable("r"), "abc");
  EXPECT_TRUE(Run("READ", "sub/in.txt", "P"));
  EXPECT_EQ(State().cursor.text, "");  // "in" is the current text
}

// Position is 1-based and INCL inserts at it without moving it, so the included text is read next;
// position 4 in "abcdef" splits "abc" from "def".
TEST_F(FileCommandsTest, IncludeReplacesFromTheImmediateActionMark) {
  write_f(dir / "src/inc.txt", "XY");
  TextCursor& c = State().cursor;
  c.text = "abcdef";
  c.position = 4;
  EXPECT_TRUE(Run("INCL", "inc.txt"));
  EXPECT_EQ(c.text, "abcXYdef");
  EXPECT_EQ(c.position, 4);
  c.text = "abcdef";
  c.position = 4;
  // With a mark at 2, INCLUDE instead replaces positions 2 to 3 ("bc"), moves the position back to
  // the mark and clears the mark.
  c.immediateActionPosition = 2;
  EXPECT_TRUE(Run("INCLUDE", "inc.txt"));
  EXPECT_EQ(c.text, "aXYdef");
  EXPECT_EQ(c.position, 2);
  EXPECT_EQ(c.immediateActionPosition, 0);
  c.text = "ab";
  // A position past the end is taken as one past the last byte, 3 for "ab", so the text is
  // appended and read next.
  c.position = 99;  // beyond the end: the end of the text
  EXPECT_TRUE(Run("INCL", "inc.txt"));
  EXPECT_EQ(c.text, "abXY");
  EXPECT_EQ(c.position, 3);
}

// ROPEN opens read-only, so PUT leaves data.txt unchanged; OLEN stores the open file's length, 6,
// into the variable after the comma; CLOSE writes out what PUT gave, and closing "o" again raises
// 2048.
TEST_F(FileCommandsTest, DiskVariableCommands) {
  write_f(dir / "src/data.txt", "ABCDEF");
  EXPECT_TRUE(Run("ROPEN$r", "data.txt"));
  EXPECT_TRUE(Run("PUT$r", "zz"));
  EXPECT_TRUE(Run("OLEN$r,len", ""));
  EXPECT_EQ(GetVariable("len"), "6");
  EXPECT_TRUE(Run("OPEN$o", "out.txt"));
  EXPECT_TRUE(Run("PUT$o", "hello"));
  EXPECT_TRUE(Run("PUT$o,1", ""));  // an empty value writes nothing
  EXPECT_TRUE(Run("CLOSE$o", ""));
  EXPECT_EQ(read_f(dir / "RESULT_FILES/src/out.txt"), "hello");
  EXPECT_TRUE(Run("WOPEN", "nameless.txt"));  // no "$": nothing happens
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES/src/nameless.txt"));
  EXPECT_EQ(read_f(dir / "src/data.txt"), "ABCDEF");
  const EngineError e = Raised([&] { Run("CLOSE$o", ""); });
  EXPECT_EQ(e.number(), 2048);
}

// A refused WOPEN still registers "w" at index 1; a refused OPEN falls back to reading, raising
// 2048 because the file is absent, yet registers "o" at index 2.
TEST_F(FileCommandsTest, OpenModesFollowSavingAndTheResultRoot) {
  EXPECT_TRUE(Run("WOPEN$w", dir / "outside/w.txt"));
  EXPECT_EQ(console.text, Refusal(dir / "outside/w.txt"));
  console.text.clear();
  // Refused writing, it may only read: the file is not there to be read.
  EXPECT_EQ(Raised([&] { Run("OPEN$o", dir / "outside/o.txt"); }).number(), 2048);
  EXPECT_EQ(console.text, Refusal(dir / "outside/o.txt"));
  Disk_variables* dv = State().diskVariables.get();
  ASSERT_NE(dv, nullptr);
  EXPECT_EQ(dv->GetIndexNotCreate("w"), 1);
  EXPECT_EQ(dv->GetIndexNotCreate("o"), 2);
  EXPECT_FALSE(fs::exists(dir / "outside/w.txt"));
  EXPECT_FALSE(fs::exists(dir / "outside/o.txt"));

  // With saving off, WOPEN's PUT creates no file and OPEN's PUT leaves the existing file
  // unchanged, while reading from it still works.
  State().unit.savingRequested = "N";
  console.text.clear();
  EXPECT_TRUE(Run("WOPEN$w2", "w2.txt"));
  write_f(dir / "RESULT_FILES/src/o2.txt", "keep");
  EXPECT_TRUE(Run("OPEN$o2", "o2.txt"));
  dv->PutVar("w2", "x");
  dv->PutVar("o2", "x");
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES/src/w2.txt"));
  EXPECT_EQ(read_f(dir / "RESULT_FILES/src/o2.txt"), "keep");
  EXPECT_EQ(dv->GetVar("o2"), "k");
  EXPECT_EQ(console.text, "");
}

}  // namespace
}  // namespace tralvex
