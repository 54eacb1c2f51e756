// A result that cannot be written leaves the previous file as it was and ends
// with a report that names the failing step: the text goes to a temporary
// file beside the target, which replaces the target only when complete. The
// file system fails on purpose (a read-only folder, a full disk), so the
// tests run alike for every user.

#include <filesystem>
#include <ostream>
#include <string>

#include "common/file_io.h"
#include "engine/base/file_errors.h"
#include "limits/limits_fixture.h"
#include "support/faulty_file_system.h"
#include "support/temp_folder.h"

namespace tralvex::limits {
namespace {

namespace fs = std::filesystem;
using testing_support::FaultyFileSystem;
using testing_support::FileOp;
using testing_support::TempFolder;

const std::string kOldResult = "old result";

std::size_t EntriesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class NoLostData : public EngineRun {
 protected:
  // source.txt in the folder, with a previous result in RESULT_FILES.
  static void PrepareUnit(const std::string& folder) {
    write_f(folder + "/source.txt", "x");
    ASSERT_EQ(MakeFolder(folder + "/RESULT_FILES"), "");
    write_f(folder + "/RESULT_FILES/source.txt", kOldResult);
  }

  static std::string WritingFailure(int number, const std::string& description, const std::string& path,
                                    const std::string& step) {
    return ReportLine(number, description + kCrLf + step + kCrLf + path + kCrLf +
                                  (step == "when opening a file " ? " " : "") + "in \"write_f\" module.");
  }
};

// One way for the result's write to fail, and the report it must end with.
struct WriteFault {
  const char* name;
  std::string statements;  // the schema proper
  FileOp op;
  int error;
  int times;
  const char* pathPart;  // the calls that fail: those whose path holds it
  int number;
  const char* description;
  const char* step;  // the step of write_f that the report names
};

// The rename over the old result is the last step: the new result is then
// complete beside the old one, and the temporary goes while the old one stays.
const WriteFault kWriteFaults[] = {
    {"ReadOnlyResultFolder", "-r  .w  :\"new result\"" + kCrLf + "-  .eot  .end" + kCrLf, FileOp::Open, EACCES,
     FaultyFileSystem::kEveryTime, ".tralvex-", 75, "Path/File access error", "when opening a file "},
    {"FullFileSystem", "-r  .w  :\"\\e100000.y,\"" + kCrLf + "-  .eot  .end" + kCrLf, FileOp::Write, ENOSPC,
     FaultyFileSystem::kEveryTime, "", 61, "Disk full", "when writing a file "},
    {"FailedRename", "-r  .w  :\"new result\"" + kCrLf + "-  .eot  .end" + kCrLf, FileOp::Rename, EACCES, 1, "", 75,
     "Path/File access error", "when deleting before writing to file "},
};

void PrintTo(const WriteFault& fault, std::ostream* out) { *out << fault.name; }

class NoLostDataOnWriteFault : public NoLostData, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(NoLostDataOnWriteFault, KeepsThePreviousResultAndStops) {
  const WriteFault& fault = GetParam();
  TempFolder dir;
  PrepareUnit(dir.path());
  const std::string result = dir / "RESULT_FILES/source.txt";
  Compile(fault.statements);
  FaultyFileSystem files;
  files.Fail(fault.op, fault.error, 1, fault.times, fault.pathPart);
  engine.Go(dir / "source.txt", "", "Y", "Y");
  EXPECT_GE(files.failures(), 1);
  EXPECT_TRUE(ConsoleHas("WRITING TO DISK: " + result + kCrLf)) << console.text;
  EXPECT_TRUE(ConsoleHas(WritingFailure(fault.number, fault.description, result, fault.step))) << console.text;
  EXPECT_EQ(read_f(result), kOldResult);
  EXPECT_EQ(EntriesIn(dir / "RESULT_FILES"), 1u);
  EXPECT_EQ(engine.FailureReportCount(), 1) << console.text;
  EXPECT_TRUE(Stopped());
}

INSTANTIATE_TEST_SUITE_P(Faults, NoLostDataOnWriteFault, ::testing::ValuesIn(kWriteFaults),
                         [](const ::testing::TestParamInfo<WriteFault>& info) { return std::string(info.param.name); });

// A schema's SAVE that does not fit is refused with an error text and the
// run goes on; nothing of the failed file stays behind to fill the disk.
TEST_F(NoLostData, ASaveThatDoesNotFitLeavesRoomForTheResult) {
  TempFolder dir;
  PrepareUnit(dir.path());
  const std::string saved = dir / "RESULT_FILES/big.txt";
  Compile("-r  .w  :\"\\e100000.y,\".=big  ..SAVE$big.\"big.txt\"  :\"new result\"" + kCrLf + "-  .eot  .end" + kCrLf);
  FaultyFileSystem full;
  full.Fail(FileOp::Write, ENOSPC);  // the big file's first write; then room again
  engine.Go(dir / "source.txt", "", "Y", "Y");
  EXPECT_TRUE(ConsoleHas("Exception 61 Disk full" + kCrLf + "when writing a file " + kCrLf + saved + kCrLf +
                         "in \"write_f\" module." + kCrLf + "when saving file with name: " + kCrLf + saved + kCrLf))
      << console.text;
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_EQ(read_f(dir / "RESULT_FILES/source.txt"), "new result");
  EXPECT_EQ(engine.FailureReportCount(), 0) << console.text;
}

}  // namespace
}  // namespace tralvex::limits
