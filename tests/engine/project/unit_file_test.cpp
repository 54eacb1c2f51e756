// The hand-over of a walk's files to a dispatcher, and one file of a unit
// converted from the state the schema compilation left.

#include "engine/project/unit_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/file_io.h"
#include "engine/base/file_errors.h"
#include "support/console_capture.h"
#include "support/deep_tree.h"
#include "support/temp_folder.h"
#include "tralvex/converter_engine.h"
#include "tralvex/schema_check.h"

namespace tralvex {
namespace {

// Words are written in brackets with a running count: a counter that one job
// carries from file to file.
constexpr const char* kCountingSchema =
    "Counting.\r\n\\\\\r\n-  .w  ..+n.1  :\"[$n $token ]\"\r\n   .eot  .end\r\n";

class RecordingDispatcher : public FileDispatcher {
 public:
  void Dispatch(const std::string& localPath, const std::string& file) override {
    files.emplace_back(localPath, file);
  }
  UnitFileTotals Finish() override {
    ++finished;
    UnitFileTotals totals;
    totals.filesProcessed = 7;
    totals.failureReports = 2;
    return totals;
  }
  std::vector<std::pair<std::string, std::string>> files;
  int finished = 0;
};

class UnitFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.give_write_method(&console, "D");
    engine.Go("", kCountingSchema, "N", "N");
    std::filesystem::create_directories(dir / "src/sub");
    write_f(dir / "src/b.txt", "three four");
    write_f(dir / "src/a.txt", "one two");
    write_f(dir / "src/sub/c.txt", "five");
  }
  void TearDown() override { engine.SetFileDispatcher(nullptr); }

  testing_support::TempFolder dir;
  test_support::ConsoleCapture console;
  ConverterEngine engine;
};

TEST_F(UnitFileTest, TheWalkHandsItsFilesOverInWalkOrderAndAddsTheTotals) {
  RecordingDispatcher dispatcher;
  engine.SetFileDispatcher(&dispatcher);
  const std::int32_t reportsBefore = engine.FailureReportCount();
  engine.Go(dir / "src", "", "Y", "Y");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"src", "a.txt"}, {"src", "b.txt"}, {"src/sub", "c.txt"}};
  EXPECT_EQ(dispatcher.files, expected);
  EXPECT_EQ(dispatcher.finished, 1);
  EXPECT_EQ(engine.FailureReportCount(), reportsBefore + 2);
  EXPECT_NE(console.text.find("  Files processed = 7\r\n"), std::string::npos);
  // The walk still makes the result folders; the files are the dispatcher's.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "RESULT_FILES/src/sub"));
  EXPECT_FALSE(std::filesystem::exists(dir / "RESULT_FILES/src/a.txt"));
}

TEST_F(UnitFileTest, EveryFileStartsFromTheCompiledState) {
  const std::string entry = dir / "src";
  const UnitFileTotals first = engine.ConvertUnitFile(entry, "src", "b.txt", "Y");
  EXPECT_EQ(read_f(dir / "RESULT_FILES/src/b.txt"), "[1three][2four]");
  const UnitFileTotals second = engine.ConvertUnitFile(entry, "src/sub", "c.txt", "Y");
  EXPECT_EQ(read_f(dir / "RESULT_FILES/src/sub/c.txt"), "[1five]");
  EXPECT_EQ(engine.GetVariableByName("p_local_path"), "src/sub");
  engine.ConvertUnitFile(entry, "src", "b.txt", "Y");
  EXPECT_EQ(read_f(dir / "RESULT_FILES/src/b.txt"), "[1three][2four]");

  EXPECT_EQ(first.filesProcessed, 1);
  EXPECT_EQ(first.totalBytes, 10);
  EXPECT_EQ(first.failureReports, 0);
  EXPECT_GT(first.dialogs, second.dialogs);
  EXPECT_NE(console.text.find("PROCESSING FILE: c.txt"), std::string::npos);
}

TEST_F(UnitFileTest, AFailureInOneFileIsCountedAndTheNextFileRunsAfresh) {
  const std::string entry = dir / "src";
  write_f(dir / "src/bad.txt", "x");
  // A type mismatch stops all processing of the engine that meets it.
  ConverterEngine failing;
  failing.give_write_method(&console, "D");
  failing.Go("", "Failing.\r\n\\\\\r\n-  .w  \"abc\".=pos\r\n   .eot  .end\r\n", "N", "N");
  const UnitFileTotals bad = failing.ConvertUnitFile(entry, "src", "bad.txt", "Y");
  EXPECT_EQ(bad.failureReports, 1);
  const UnitFileTotals next = failing.ConvertUnitFile(entry, "src", "a.txt", "Y");
  EXPECT_EQ(next.failureReports, 1);  // the stop did not carry: the file ran, and failed on its own
  EXPECT_EQ(next.filesProcessed, 1);
}

// The first failure note, which the runner's summary line reads, is the
// converted file's own: none after a file without failure, the later file's
// place after a later failure.
TEST_F(UnitFileTest, TheFirstFailureNoteBelongsToTheFileJustConverted) {
  const std::string entry = dir / "src";
  write_f(dir / "src/early.txt", "boom");
  write_f(dir / "src/late.txt", "a b boom");
  ConverterEngine failing;
  failing.give_write_method(&console, "D");
  failing.Go("", "Failing.\r\n\\\\\r\n-  \"boom\".w  \"1\".=n  ../n.0\r\n   .w  .&\r\n   .eot  .end\r\n", "N", "N");
  ASSERT_FALSE(FirstFailure());

  ASSERT_EQ(failing.ConvertUnitFile(entry, "src", "early.txt", "Y").failureReports, 1);
  const std::optional<FailureSummary> early = FirstFailure();
  ASSERT_TRUE(early);
  EXPECT_EQ(early->description, "11 Division by zero");

  ASSERT_EQ(failing.ConvertUnitFile(entry, "src", "a.txt", "Y").failureReports, 0);
  EXPECT_FALSE(FirstFailure());

  ASSERT_EQ(failing.ConvertUnitFile(entry, "src", "late.txt", "Y").failureReports, 1);
  const std::optional<FailureSummary> late = FirstFailure();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->event, "boom.w");
  EXPECT_GT(late->position, early->position);
}

// A file whose path is longer than the host opens whole is read and its
// result written all the same, as a walk of one engine does.
TEST_F(UnitFileTest, AFileDeeperThanTheLongestPathConverts) {
  const std::string name(100, 'd');
  const int depth = PATH_MAX / 100 + 5;
  const int src = ::open((dir / "src").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(src, 0);
  const int deepest = test_support::MakeNestedFolders(src, name, depth);
  ::close(src);
  ASSERT_GE(deepest, 0);
  ASSERT_TRUE(test_support::WriteFileAt(deepest, "deep.txt", "six seven"));
  ::close(deepest);
  std::string below = name;
  for (int i = 1; i < depth; ++i) below += "/" + name;
  ASSERT_GT(below.size(), static_cast<std::size_t>(PATH_MAX));

  const UnitFileTotals totals = engine.ConvertUnitFile(dir / "src", "src/" + below, "deep.txt", "Y");
  EXPECT_EQ(totals.failureReports, 0) << console.text.substr(0, 2000);
  EXPECT_EQ(totals.failedWrites, 0);
  EXPECT_EQ(totals.totalBytes, 9);
  int folder = ::open((dir / "RESULT_FILES/src").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < depth && folder >= 0; ++i) {
    const int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(folder);
    folder = next;
  }
  ASSERT_GE(folder, 0);
  char bytes[32] = {};
  const int file = ::openat(folder, "deep.txt", O_RDONLY | O_CLOEXEC);
  EXPECT_GT(::read(file, bytes, sizeof bytes - 1), 0);
  EXPECT_EQ(std::string(bytes), "[1six][2seven]");
  ::close(file);
  ::close(folder);
  test_support::RemoveTree(dir / ("src/" + name));
  test_support::RemoveTree(dir / ("RESULT_FILES/src/" + name));
}

}  // namespace
}  // namespace tralvex
