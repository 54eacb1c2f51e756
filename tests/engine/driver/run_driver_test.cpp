/*
 * Runs ConverterEngine::Go through the run driver and checks the exact console frame each project
 * unit writes: the STARTING header, the screen or disk path line, the TERMINATING statistics
 * block, and how a disk run creates or refuses the result folder. SetUp swaps in FixedClock so
 * times and elapsed ticks are fixed, and binds a RecordingSink as the desktop console. Failure
 * tests bind sinks that throw on a chosen text. They show that errors stop inside Go, are saved in
 * the diagnostics, and reach a host message box only in desktop mode.
 */
#include "engine/driver/run_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/base/engine_state.h"
#include "engine/base/run_clock.h"
#include "engine/core/recording_host.h"
#include "engine/base/file_errors.h"
#include "support/temp_folder.h"
#include "tralvex/converter_engine.h"

#include "support/worked_example.h"

namespace tralvex {
namespace {

namespace fs = std::filesystem;
using testing::RecordingSink;
using testing::ScriptedHost;

// A clock that reads 22:15:07 when the unit starts and 22:15:08 afterwards,
// with the ticks 1000 and then 1000 + elapsed.
struct FixedClock {
  // The counters decide whether the first or a later value is returned; zeroing them makes the
  // next reads give the start time and tick 1000 again.
  static inline int dateCalls = 0;
  static inline int tickCalls = 0;
  static inline std::int64_t elapsed = 1234;
  static std::string DateTime() { return dateCalls++ == 0 ? "12-13-2026 22:15:07" : "12-13-2026 22:15:08"; }
  // Elapsed milliseconds are the second tick minus the first, so elapsed sets the printed number
  // directly: 1234 prints as "1,234".
  static std::int64_t Tick() { return tickCalls++ == 0 ? 1000 : 1000 + elapsed; }
};

constexpr const char* kWorkedSchema = test_support::kParenthesisSchema;

class RunDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixedClock::dateCalls = FixedClock::tickCalls = 0;
    FixedClock::elapsed = 1234;
    // Replaces the process-wide clock; TearDown puts the system clock back so other tests see real
    // time.
    CurrentRunClock() = RunClock{&FixedClock::DateTime, &FixedClock::Tick};
    engine.give_write_method(&sink, "D");
    sink.Clear();
  }
  void TearDown() override {
    CurrentRunClock() = SystemRunClock();
    // Host objects are locals of each test body and are gone by now, so the engine must not keep
    // pointing at one.
    engine.SetHost(nullptr);
  }
  std::string MakeFolder() { return temp.path(); }
  // Builds the expected statistics block from the store's counters, so a test fixes only the
  // elapsed text; the last line is the clock's second reading.
  static std::string StatisticsFromState(const std::string& elapsed) {
    const Statistics& st = State().stats;
    return "  Maximum nest reached = " + std::to_string(st.maxNestDepth) + "\r\n" +
           "  Maximum queue reached = " + std::to_string(st.maxQueue) + "\r\n" +
           "  Dialog number = " + std::to_string(st.dialogNumber) + "\r\n" +
           "  Files processed = " + std::to_string(st.filesProcessed) + "\r\n" +
           "  Total bytes in encountered files in one project round= " + std::to_string(st.totalBytes) + "\r\n" +
           "  Millisecond(s) elapsed = " + elapsed + "\r\n" + "  12-13-2026 22:15:08\r\n";
  }

  ConverterEngine engine;
  RecordingSink sink;
  testing_support::TempFolder temp;
};

// Zero formats as an empty string, not "0"; other values get a comma every three digits counted
// from the right.
TEST(GroupThousandsTest, GroupsByThreesAndDropsZero) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {1234, "1,234"}, {1234567, "1,234,567"},
      {1234567890, "1,234,567,890"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(GroupThousands(value), expected) << value;
}

// With "y" as the third argument and a path that does not exist, Go writes the two-line notice and
// counts no failure report.
TEST_F(RunDriverTest, MissingEntryOnTheDiskPathWritesTwoLinesOnly) {
  engine.Go("/no/such/place/x.txt", "", "y", "N");
  EXPECT_EQ(sink.desktop, "File of folder /no/such/place/x.txt\r\ndoes not exist.\r\n");
  EXPECT_EQ(engine.FailureReportCount(), 0);
}

// Under "N" with empty text nothing is written, whether or not a path is given.
TEST_F(RunDriverTest, NoTextAndNoEntryOnTheScreenPathIsSilent) {
  engine.Go("/no/such/place/x.txt", "", "N", "N");
  engine.Go("", "", "N", "N");
  EXPECT_EQ(sink.desktop, "");
}

// No schema was compiled and no file name given, so the result name is empty and the dialog number
// is 0; the unit still runs and sets the flags and round checked below.
TEST_F(RunDriverTest, FrameOfAScreenTextWithoutNamesInTheCreationState) {
  engine.Go("", "no schema here", "N", "N");
  const std::string head =
      "STARTING PROJECT-UNIT   12-13-2026 22:15:07\r\n"
      "RESULT NAME: \r\n\r\n"
      "processing from screen\r\n"
      "Dialog number = 0\r\n";
  EXPECT_EQ(sink.desktop.substr(0, head.size()), head);
  const std::string tail = "\r\nTERMINATING PROJECT-UNIT \r\n" + StatisticsFromState("1,234");
  ASSERT_GE(sink.desktop.size(), tail.size());
  EXPECT_EQ(sink.desktop.substr(sink.desktop.size() - tail.size()), tail) << sink.desktop;
  EXPECT_EQ(State().unit.fileInProgress, "Vantor's job done.");
  EXPECT_TRUE(State().flags.projectUnitStarted);
  EXPECT_TRUE(State().settings.save_file_mode);
  EXPECT_EQ(State().unit.p_round, 1);
}

// Zero elapsed formats as GroupThousands' empty text, so the line carries no number.
TEST_F(RunDriverTest, ElapsedTimeUnderOneMillisecondPrintsNoNumber) {
  FixedClock::elapsed = 0;
  engine.Go("", "x", "N", "N");
  EXPECT_NE(sink.desktop.find("  Millisecond(s) elapsed = \r\n  12-13-2026"), std::string::npos) << sink.desktop;
}

// The worked example of the run frame: a schema compiled by the first Go,
// then a screen text converted under the name of a file.
TEST_F(RunDriverTest, FrameOfTheWorkedExample) {
  engine.Go("", kWorkedSchema, "N", "N");
  ASSERT_EQ(engine.FailureReportCount(), 0) << sink.desktop;
  // The dialog number grows during the unit: the header shows the value before, and the statistics
  // show the value after.
  const std::int32_t dialogBefore = State().stats.dialogNumber;
  sink.Clear();
  // Zeroing the counters makes the second Go read the start time and tick 1000 again.
  FixedClock::dateCalls = FixedClock::tickCalls = 0;
  engine.Go("/work/demo.txt", "a (b) c", "N", "N");
  // The result path is the p_shield folder beside the source file's folder, and 7 bytes is the
  // length of "a (b) c".
  const std::string expected = "STARTING PROJECT-UNIT demo.txt  12-13-2026 22:15:07\r\n"
                               "RESULT NAME: \r\n/work/RESULT_FILES/demo.txt\r\n"
                               "processing from screen\r\n"
                               "Dialog number = " + std::to_string(dialogBefore) + "\r\n"
                               "\r\nPROCESSING FILE: demo.txt\r\n"
                               "a[*]c"
                               "\r\nTERMINATING PROJECT-UNIT demo.txt\r\n"
                               "  Maximum nest reached = 2\r\n"
                               "  Maximum queue reached = 2\r\n"
                               "  Dialog number = " + std::to_string(State().stats.dialogNumber) + "\r\n"
                               "  Files processed = 1\r\n"
                               "  Total bytes in encountered files in one project round= 7\r\n"
                               "  Millisecond(s) elapsed = 1,234\r\n"
                               "  12-13-2026 22:15:08\r\n";
  EXPECT_EQ(sink.desktop, expected);
  EXPECT_GT(State().stats.dialogNumber, dialogBefore);
  EXPECT_EQ(engine.GetResultText(), "a[*]c");
  // On the screen path with save "N", the result folder is only named and never created.
  EXPECT_FALSE(fs::exists("/work/RESULT_FILES"));
}

TEST_F(RunDriverTest, RestartingSchemaRepeatsTheUnitUntilStopped) {
  // The appended eop action runs restart_project, so every unit restarts; the host stops the
  // engine once the round counter reaches 3.
  engine.Go("", std::string(kWorkedSchema) + "-  .eop  ..restart_project\r\n", "N", "N");
  ScriptedHost host([this](int) {
    if (State().unit.p_round >= 3) engine.command_stop();
  });
  engine.SetHost(&host);
  sink.Clear();
  engine.Go("/work/demo.txt", "a (b) c", "N", "N");
  EXPECT_GE(State().unit.p_round, 3);
  // A restart writes RESTARTING right after the result text and never writes TERMINATING, yet the
  // statistics still print when the stop ends the run.
  EXPECT_NE(sink.desktop.find("a[*]cRESTARTING PROJECT-UNIT demo.txt\r\n\r\nPROCESSING FILE: demo.txt"),
            std::string::npos);
  EXPECT_EQ(sink.desktop.find("TERMINATING"), std::string::npos);
  EXPECT_NE(sink.desktop.find("  Millisecond(s) elapsed = "), std::string::npos);
}

TEST_F(RunDriverTest, DiskRunCreatesTheResultFolderBesideTheFile) {
  const fs::path dir = MakeFolder();
  std::ofstream(dir / "in.txt") << "text";
  const std::string root = (dir / "RESULT_FILES").string();
  // The disk path with saving on creates RESULT_FILES next to in.txt and reports that it did.
  engine.Go((dir / "in.txt").string(), "", "Y", "Y");
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_NE(sink.desktop.find("processing from disk\r\n"), std::string::npos);
  EXPECT_NE(sink.desktop.find("parent for file/folder \r\n" + root + "\r\nhas been successfully created ...\r\n"),
            std::string::npos)
      << sink.desktop;
}

TEST_F(RunDriverTest, AUsersFileInThePlaceOfTheResultFolderIsKeptAndStopsTheUnit) {
  const fs::path dir = MakeFolder();
  std::ofstream(dir / "in.txt") << "text";
  std::ofstream(dir / "RESULT_FILES") << "the user's notes";
  // Under both save modes the user's file stays untouched, the unit stops before PROCESSING FILE,
  // and each attempt adds one failure report.
  for (const char* save : {"Y", "N"}) {
    sink.desktop.clear();
    const std::int32_t reportsBefore = engine.FailureReportCount();
    engine.Go((dir / "in.txt").string(), "", "Y", save);
    std::ifstream in(dir / "RESULT_FILES");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "the user's notes") << save;
    EXPECT_NE(sink.desktop.find("File " + (dir / "RESULT_FILES").string() + " must be a folder."), std::string::npos)
        << sink.desktop;
    EXPECT_EQ(sink.desktop.find("PROCESSING FILE"), std::string::npos) << sink.desktop;
    EXPECT_EQ(engine.FailureReportCount(), reportsBefore + 1);
  }
}

TEST_F(RunDriverTest, NoResultFolderWithoutSaving) {
  const fs::path dir = MakeFolder();
  std::ofstream(dir / "in.txt") << "text";
  // Saving off on the disk path: no folder, yet the unit still terminates normally.
  engine.Go((dir / "in.txt").string(), "", "Y", "N");
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES"));
  EXPECT_NE(sink.desktop.find("TERMINATING PROJECT-UNIT in.txt\r\n"), std::string::npos) << sink.desktop;
}

// A sink that fails on one console text stands for any failure reaching Go.
class FailingSink : public RecordingSink {
 public:
  // Throws on the first console text starting with "processing from", after the header was
  // written; foreign picks a std::runtime_error over an EngineError.
  void writes(const std::string& text) override {
    if (text.rfind("processing from", 0) == 0) {
      if (foreign) throw std::runtime_error("boom");
      throw EngineError(2064, description);
    }
    RecordingSink::writes(text);
  }
  std::string description = "sink failure";
  bool foreign = false;
};

TEST_F(RunDriverTest, FailuresStopAtGoAndShowTheSavedErrorInABox) {
  FailingSink failing;
  ScriptedHost host;
  engine.SetHost(&host);
  engine.give_write_method(&failing, "D");
  failing.Clear();
  // Go catches the failure itself: the console keeps only the header, the host gets one box naming
  // the error, the last text and the command, the number is saved, and one report is counted.
  EXPECT_NO_THROW(engine.Go("", "text", "N", "N"));
  EXPECT_EQ(failing.desktop, "STARTING PROJECT-UNIT   12-13-2026 22:15:07\r\nRESULT NAME: \r\n\r\n");
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0],
            "Exception 2064 sink failure\r\nin: STARTING PROJECT-UNIT   12-13-2026 22:15:07\r\n"
            "in \"Vantor's FILE/FOLDER-PROJECT-UNIT\" command ... ");
  EXPECT_EQ(State().diag.savedNumber, 2064);
  EXPECT_EQ(State().unit.fileInProgress, "Vantor's job done.");
  EXPECT_EQ(engine.FailureReportCount(), 1);
}

TEST_F(RunDriverTest, SavedErrorBoxIsCutAndForeignFailuresAreMapped) {
  FailingSink failing;
  failing.description = std::string(3000, 'x');
  ScriptedHost host;
  engine.SetHost(&host);
  engine.give_write_method(&failing, "D");
  engine.Go("", "text", "N", "N");
  ASSERT_EQ(host.boxes.size(), 1u);
  // A 3000-character description is cut so the box text is exactly 2000 characters.
  EXPECT_EQ(host.boxes[0].size(), 2000u);

  // A fresh engine resets the saved error; an exception that is not an EngineError is saved as
  // number 51, with "Internal error: " before its message.
  ConverterEngine fresh;
  failing.foreign = true;
  fresh.SetHost(&host);
  fresh.give_write_method(&failing, "D");
  EXPECT_NO_THROW(fresh.Go("", "text", "N", "N"));
  EXPECT_EQ(State().diag.savedNumber, 51);
  EXPECT_EQ(State().diag.savedDescription, "Internal error: boom");
  EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(RunDriverTest, NoMessageBoxOutsideDesktopMode) {
  ScriptedHost host;
  engine.SetHost(&host);
  struct ThrowingWeb : OutputSink {
    void Write(const std::string& text) override {
      if (text.find("processing") != std::string::npos) throw EngineError(2048, "web failure");
    }
  } web;
  // The "W" binding leaves desktop mode off, so the saved error is never shown in a box.
  engine.give_write_method(&web, "W");
  engine.Go("", "text", "N", "N");
  EXPECT_EQ(State().diag.savedNumber, 2048);
  EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
}  // namespace tralvex
