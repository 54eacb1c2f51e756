#include "engine/runtime/dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime_fixture.h"
#include "support/temp_folder.h"

namespace tralvex::runtime_test {
namespace {

namespace fs = std::filesystem;

class DialogTest : public RuntimeFixture {
 protected:
  // The statements of the parenthesis example: words outside become
  // themselves, words inside "*", the parentheses "[" and "]".
  void ParenthesisSchema(bool withEndOfText = true) {
    const std::int32_t paren = AddState("paren");
    AddStatement({kRoot}, "(", "s", {Shift("=", paren, 1), Act("&", "[", "P")});
    AddStatement({kRoot}, "", "w", {Act("&")});
    AddStatement({paren}, ")", "s", {Shift("=", kAny, -1), Act("&", "]", "P")});
    AddStatement({paren}, "", "w", {Act("&", "*", "P")});
    if (withEndOfText) AddStatement({kAny}, "", "eot", {Act("end")});
  }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  std::string Result() const { return State().output.resultText; }
};

TEST_F(DialogTest, ParenthesisExample) {
  ParenthesisSchema();
  SetText("a (b) c");
  State().unit.p_file = "demo.txt";
  proc_Dialog_with_Text();
  EXPECT_EQ(Result(), "a[*]c");
  EXPECT_EQ(State().cursor.tokenType, "eot");
  EXPECT_EQ(State().nest.depth, 1);
  EXPECT_EQ(State().stats.maxNestDepth, 2);
  EXPECT_EQ(State().stats.totalBytes, 7);
  EXPECT_EQ(console.text.rfind("\r\nPROCESSING FILE: demo.txt\r\n", 0), 0u);
  EXPECT_EQ(State().unit.p_processed_files, "DEMO.TXT\n");
  EXPECT_TRUE(State().queue.entries.empty());
}

TEST_F(DialogTest, BeginningOfTextCarriesTheExtension) {
  AddStatement({kRoot}, "txt", "bot", {Act("&", "text file;", "P")});
  AddStatement({kRoot}, "", "bot", {Act("&", "other file;", "P")});
  AddStatement({kAny}, "", "eot", {Act("end")});
  State().unit.p_file = "a.txt";
  SetText("");
  proc_Dialog_with_Text();
  EXPECT_EQ(Result(), "text file;");
  State().unit.p_file = "a.htm";
  proc_Dialog_with_Text();
  EXPECT_EQ(Result(), "other file;");
}

TEST_F(DialogTest, TextWithoutAnEndOfTextStatementEndsOnTheFailureToken) {
  ParenthesisSchema(false);
  SetText("a");
  proc_Dialog_with_Text();
  EXPECT_EQ(Result(), "a");
  EXPECT_NE(console.text.find("\r\nEnd of text has been met 10 times, \r\nN e s t :"), std::string::npos);
  EXPECT_EQ(State().diag.failureReports, 1);
  EXPECT_FALSE(State().flags.stop);
}

TEST_F(DialogTest, StoppedEngineDoesNothing) {
  ParenthesisSchema();
  SetText("a");
  State().flags.stop = true;
  proc_Dialog_with_Text();
  EXPECT_EQ(console.text, "");
  EXPECT_EQ(Result(), "");
}

TEST_F(DialogTest, StopDuringTheTextIsAnnounced) {
  AddStatement({kRoot}, "", "w", {Act("stop")});
  SetText("a b");
  proc_Dialog_with_Text();
  EXPECT_NE(console.text.find("\r\nPROJECTS STOPPED\r\n"), std::string::npos);
}

TEST_F(DialogTest, VariablesAreClearedAtTheEndOfTextWhenAsked) {
  AddStatement({kAny}, "", "eot", {Act("end")});
  SetVariable("kept", "k");
  SetVariable("v", "x");
  State().vars.clearFrom = IndexOf("v");
  State().settings.p_clear_variables_at_eot = true;
  SetText("");
  proc_Dialog_with_Text();
  EXPECT_EQ(GetVariable("kept"), "k");
  EXPECT_EQ(GetVariable("v"), "");
}

class DialogDiskTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    std::ofstream(folder / "in.txt", std::ios::binary) << "a (b) c";
    UnitNames& u = State().unit;
    u.p_umbrella = folder.string();
    u.resultRoot = (folder / "RESULT_FILES").string();
    u.p_file = "in.txt";
    u.diskMode = true;
    u.savingRequested = "Y";
    State().settings.save_file_mode = true;
    State().cursor.text = "left from before";
    ParenthesisSchema();
  }
  testing_support::TempFolder temp;
  fs::path folder = temp.path();
};

TEST_F(DialogDiskTest, ReadsTheFileAndWritesTheResult) {
  fs::create_directories(folder / "RESULT_FILES");
  proc_Dialog_with_Text();
  const fs::path result = folder / "RESULT_FILES" / "in.txt";
  EXPECT_EQ(ReadFile(result), "a[*]c");
  EXPECT_NE(console.text.find("WRITING TO DISK: " + result.string() + "\r\n"), std::string::npos);
}

TEST_F(DialogDiskTest, NothingIsWrittenWithoutSavingRequested) {
  fs::create_directories(folder / "RESULT_FILES");
  State().unit.savingRequested = "N";
  proc_Dialog_with_Text();
  EXPECT_EQ(Result(), "a[*]c");
  EXPECT_FALSE(fs::exists(folder / "RESULT_FILES" / "in.txt"));
}

TEST_F(DialogDiskTest, WriteFailureIsReportedByTheTextLoop) {
  proc_Dialog_with_Text();  // no result folder to write into
  EXPECT_NE(console.text.find("in catching procedure \"proc_Dialog_with_Text is: "), std::string::npos);
  EXPECT_EQ(State().unit.p_processed_files, "");
  EXPECT_TRUE(State().flags.endOfText);
}

}  // namespace
}  // namespace tralvex::runtime_test
