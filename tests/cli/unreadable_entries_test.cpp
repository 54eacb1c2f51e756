// An entry of a source tree that cannot be read is skipped with one line
// naming it, on the console and on standard error, and counted (status 1);
// the walk goes on with one job, with workers and with a list of files.

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "cli/console_binding.h"
#include "cli/files_from.h"
#include "cli/interrupt.h"
#include "cli/options.h"
#include "cli/ordered_console.h"
#include "cli/parallel_run.h"
#include "support/faulty_file_system.h"
#include "tralvex/converter_engine.h"

namespace {

using namespace tralvex::cli_test;
using tralvex::testing_support::FaultyFileSystem;
using tralvex::testing_support::FileOp;

const std::string kSkipped = "SKIPPED, CANNOT READ: ";

// How the runner converts the tree.
struct Mode {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

const Mode kModes[] = {
    {"OneJob", {}},
    {"FourJobs", {"--jobs", "4"}},
    {"FilesFrom", {"--files-from", "list.txt"}},
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class UnreadableEntries : public CliTest, public ::testing::WithParamInterface<Mode> {};

// A link to nothing and a FIFO are skipped with a line each; a link to a
// folder is followed and a link loop is left out without a word, as before.
TEST_P(UnreadableEntries, AreSkippedWithALineEachAndTheWalkGoesOn) {
  const fs::path site = dir / "site";
  fs::create_directories(site / "a");
  fs::create_directories(site / "b");
  fs::create_directories(site / "c");
  WriteFile(site / "a" / "x.txt", "x (y) z");
  WriteFile(site / "b" / "y.txt", "y (y) y");
  fs::create_symlink("../nowhere", site / "a" / "broken");
  ASSERT_EQ(mkfifo((site / "c" / "fifo").c_str(), 0600), 0);
  fs::create_directory_symlink("../b", site / "c" / "to_b");
  fs::create_directory_symlink("..", site / "c" / "loop");
  WriteFile(dir / "list.txt", "a/x.txt\nb/y.txt\nc/to_b/y.txt\n");
  std::vector<std::string> args{"--console", "console.txt"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.insert(args.end(), {"schema.txt", "site"});
  const Outcome o = Run(args);

  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "site" / "a" / "x.txt"), "x[*]z");
  EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "site" / "b" / "y.txt"), "y[*]y");
  EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "site" / "c" / "to_b" / "y.txt"), "y[*]y");
  const std::string console = ReadFile(dir / "console.txt");
  for (const std::string& text : {o.err, console}) {
    EXPECT_EQ(Count(text, kSkipped), 2u) << text;
    EXPECT_EQ(Count(text, kSkipped + (site / "a" / "broken").string() + " (No such file or directory)"), 1u) << text;
    EXPECT_EQ(Count(text, kSkipped + (site / "c" / "fifo").string() + " (not a regular file)"), 1u) << text;
  }
  EXPECT_EQ(o.err.find("does not reach"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("Exception"), std::string::npos) << o.err;
}

INSTANTIATE_TEST_SUITE_P(Modes, UnreadableEntries, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

// The runner's console, kept whole; also what would go to standard error.
class KeptConsole : public tralvex::OutputSink {
 public:
  void writes(const std::string& text) override { Add(console, text); }
  void Write(const std::string& text) override { Add(console, text); }
  void UnshownMessage(const std::string& text) override { Add(unshown, text + "\n"); }
  std::string console;
  std::string unshown;

 private:
  void Add(std::string& to, const std::string& text) {
    std::lock_guard lock(mutex_);
    to += text;
  }
  std::mutex mutex_;
};

// What the disk refuses: a file without read permission, a file that is
// gone when its turn comes, a folder that cannot be listed. The faults come
// through the file system seam, so they hold for every user, root included.
struct Refusal {
  const char* name;
  FileOp op;
  int error;
  const char* pathPart;  // the calls that fail
  const char* entry;     // the entry skipped, below the tree
  const char* reason;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

const Refusal kRefusals[] = {
    {"FileWithoutReadPermission", FileOp::Open, EACCES, "secret.txt", "a/secret.txt", "Permission denied"},
    {"FileGoneBeforeItsTurn", FileOp::Open, ENOENT, "secret.txt", "a/secret.txt", "No such file or directory"},
    {"FolderThatCannotBeListed", FileOp::List, EACCES, "/site/locked", "locked", "Permission denied"},
};

class DiskRefusals : public CliTest, public ::testing::WithParamInterface<std::tuple<Refusal, Mode>> {
 protected:
  // Converts the tree in this process as the runner does, the fault installed.
  void Convert(const Refusal& r, const Mode& mode) {
    tralvex::cli::RunnerOptions o;
    o.schema = (dir / "schema.txt").string();
    o.source = (dir / "site").string();
    if (mode.args.size() == 2 && mode.args[0] == "--jobs") o.jobs = 4;
    if (mode.args.size() == 2 && mode.args[0] == "--files-from") o.filesFrom = (dir / "list.txt").string();
    FaultyFileSystem faults;
    faults.Fail(r.op, r.error, 1, FaultyFileSystem::kEveryTime, r.pathPart);
    tralvex::ConverterEngine engine;
    tralvex::cli::OrderedConsole ordered(kept, false);
    const tralvex::cli::ConsoleBinding binding(engine, ordered, "D");
    engine.Go(o.schema, "", "Y", "N");
    const tralvex::cli::StopOnSignal interrupt(engine);
    if (!tralvex::cli::UsesWorkers(o)) {
      engine.Go(*o.source, "", "Y", "Y");
      failed = engine.FailureReportCount() > 0;
      return;
    }
    const tralvex::cli::FileList shard = tralvex::cli::ReadFileList(dir / "list.txt", *o.source, '\n');
    ASSERT_EQ(shard.error, "");
    failed = tralvex::cli::ConvertFolderWithWorkers(o, engine, ordered, interrupt, o.filesFrom ? &shard : nullptr)
                 .status == tralvex::cli::kExitFailureReported;
  }

  KeptConsole kept;
  bool failed = false;
};

TEST_P(DiskRefusals, SkipTheEntryWithALineAndConvertTheRest) {
  const auto& [refusal, mode] = GetParam();
  const fs::path site = dir / "site";
  fs::create_directories(site / "a");
  fs::create_directories(site / "locked");
  fs::create_directories(site / "z");
  WriteFile(site / "a" / "secret.txt", "s (s) s");
  WriteFile(site / "a" / "x.txt", "x (y) z");
  WriteFile(site / "locked" / "in.txt", "l (l) l");
  WriteFile(site / "z" / "last.txt", "z (z) z");
  WriteFile(dir / "list.txt", "a/secret.txt\na/x.txt\nlocked/in.txt\nz/last.txt\n");
  Convert(refusal, mode);

  EXPECT_TRUE(failed);
  const std::string line = kSkipped + (site / refusal.entry).string() + " (" + refusal.reason + ")";
  EXPECT_EQ(kept.unshown, line + "\n");
  EXPECT_EQ(Count(kept.console, line), 1u) << kept.console;
  EXPECT_EQ(Count(kept.console, kSkipped), 1u) << kept.console;
  EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "site" / "a" / "x.txt"), "x[*]z");
  EXPECT_EQ(ReadFile(dir / "RESULT_FILES" / "site" / "z" / "last.txt"), "z[*]z");
  EXPECT_FALSE(fs::exists(dir / "RESULT_FILES" / "site" / refusal.entry) &&
               fs::is_regular_file(dir / "RESULT_FILES" / "site" / refusal.entry))
      << "a skipped file has no result";
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskRefusals, ::testing::Combine(::testing::ValuesIn(kRefusals), ::testing::ValuesIn(kModes)),
                         [](const ::testing::TestParamInfo<std::tuple<Refusal, Mode>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
