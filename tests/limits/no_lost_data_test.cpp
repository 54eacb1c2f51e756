// A result that cannot be written leaves the previous file as it was and ends
// with a report that names the failing step: the text goes to a temporary
// file beside the target, which replaces the target only when complete. The
// file system fails on purpose (a read-only folder, a full disk), so the
// tests run alike for every user.

#include <filesystem>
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

TEST_F(NoLostData, AReadOnlyResultFolderKeepsThePreviousResult) {
  TempFolder dir;
  PrepareUnit(dir.path());
  const std::string result = dir / "RESULT_FILES/source.txt";
  Compile("-r  .w  :\"new result\"" + kCrLf + "-  .eot  .end" + kCrLf);
  FaultyFileSystem readOnly;
  readOnly.Fail(FileOp::Open, EACCES, 1, FaultyFileSystem::kEveryTime, ".tralvex-");
  engine.Go(dir / "source.txt", "", "Y", "Y");
  EXPECT_TRUE(ConsoleHas("WRITING TO DISK: " + result + kCrLf));
  EXPECT_TRUE(ConsoleHas(WritingFailure(75, "Path/File access error", result, "when opening a file "))) << console.text;
  EXPECT_EQ(read_f(result), kOldResult);
  EXPECT_EQ(EntriesIn(dir / "RESULT_FILES"), 1u);
  EXPECT_TRUE(Stopped());
}

TEST_F(NoLostData, AFullFileSystemKeepsThePreviousResult) {
  TempFolder dir;
  PrepareUnit(dir.path());
  const std::string result = dir / "RESULT_FILES/source.txt";
  Compile("-r  .w  :\"\\e100000.y,\"" + kCrLf + "-  .eot  .end" + kCrLf);
  FaultyFileSystem full;
  full.Fail(FileOp::Write, ENOSPC, 1, FaultyFileSystem::kEveryTime);
  engine.Go(dir / "source.txt", "", "Y", "Y");
  EXPECT_TRUE(ConsoleHas(WritingFailure(61, "Disk full", result, "when writing a file "))) << console.text;
  EXPECT_EQ(read_f(result), kOldResult);
  EXPECT_EQ(EntriesIn(dir / "RESULT_FILES"), 1u);
  EXPECT_TRUE(Stopped());
}

// The new result is complete beside the old one when the last step, the
// rename over it, fails: the temporary goes and the old result stays.
TEST_F(NoLostData, AFailedRenameKeepsThePreviousResult) {
  TempFolder dir;
  PrepareUnit(dir.path());
  const std::string result = dir / "RESULT_FILES/source.txt";
  Compile("-r  .w  :\"new result\"" + kCrLf + "-  .eot  .end" + kCrLf);
  FaultyFileSystem files;
  files.Fail(FileOp::Rename, EACCES);
  engine.Go(dir / "source.txt", "", "Y", "Y");
  EXPECT_TRUE(ConsoleHas(WritingFailure(75, "Path/File access error", result, "when deleting before writing to file ")))
      << console.text;
  EXPECT_EQ(read_f(result), kOldResult);
  EXPECT_EQ(EntriesIn(dir / "RESULT_FILES"), 1u);
  EXPECT_TRUE(Stopped());
}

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
