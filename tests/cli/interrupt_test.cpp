// SIGINT and SIGTERM stop a run that would never end, as the workbench's
// Stop does: the usual stop frame, one line saying so, whole result files
// and the exit status of the signal.

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_fixture.h"

namespace {

using namespace tralvex::cli_test;
using Clock = std::chrono::steady_clock;

const std::string kCrLf = "\r\n";

struct EndlessCase {
  const char* name;
  int signal;
  int exitStatus;
  std::string statements;  // added to the parenthesis schema
  bool consoleFile;        // --console console.txt, else standard error
  std::string result;      // of in.txt when the stop comes inside the text, else empty
};

// The source's text opens a disk variable on a file of the result folder:
// the sign that the run has reached it, and one more thing to close at exit.
// (The schema file is named *.sch, so that its own text does not.)
const std::string kMark = "-  \"txt\".bot  ..WOPEN$mark.\"running.txt\"";
// An event that raises itself after the text has written "partial".
const std::string kSelfRaising = kMark + "  :\"partial\"  +\"x\".again" + kCrLf + "-  .again  +\"x\".again" + kCrLf;
// The source unit restarts at every end of project.
const std::string kRestarting = kMark + kCrLf + "-  \"in.txt\".eop  ..restart_project" + kCrLf;

void PrintTo(const EndlessCase& c, std::ostream* os) { *os << c.name; }

class InterruptTest : public CliTest {
 protected:
  // Whether the condition comes to hold within the patience.
  static bool Eventually(const std::function<bool()>& holds) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static bool Appears(const fs::path& path) {
    return Eventually([&] { return fs::exists(path); });
  }
};

class EndlessRunInterrupted : public InterruptTest, public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessRunInterrupted, StopsLikeTheWorkbenchStop) {
  const EndlessCase& c = GetParam();
  WriteFile(dir / "endless.sch", kWorkedSchema + c.statements);
  fs::create_directory(dir / "src");
  WriteFile(dir / "src" / "in.txt", "a (b) c");
  std::vector<std::string> args{(dir / "endless.sch").string(), (dir / "src" / "in.txt").string()};
  if (c.consoleFile) args.insert(args.begin(), {"--console", (dir / "console.txt").string()});
  const fs::path results = dir / "src" / "RESULT_FILES";
  const pid_t pid = Start(args);
  ASSERT_GT(pid, 0);
  const bool running = Appears(results / "running.txt");
  kill(pid, c.signal);
  const int status = WaitFor(pid);
  ASSERT_TRUE(running);
  ASSERT_NE(status, -1) << "the runner did not stop";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);

  const std::string interrupted = std::string("tralvex: interrupted by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM");
  const std::string err = ReadFile(dir / "stderr");
  if (c.consoleFile) {
    EXPECT_EQ(err, interrupted + "\n");
  }
  const std::string console = c.consoleFile ? ReadFile(dir / "console.txt") : err;
  const std::size_t unit = console.rfind("STARTING PROJECT-UNIT in.txt");
  ASSERT_NE(unit, std::string::npos) << console;
  const std::string frame = console.substr(unit);
  EXPECT_EQ(frame.find("TERMINATING PROJECT-UNIT"), std::string::npos) << frame;
  if (!c.result.empty()) {
    EXPECT_NE(frame.find(kCrLf + "PROJECTS STOPPED" + kCrLf), std::string::npos) << frame;
  }
  const std::size_t statistics = frame.find("  Millisecond(s) elapsed = ");
  const std::size_t line = frame.find(interrupted + kCrLf);
  ASSERT_NE(statistics, std::string::npos) << frame;
  ASSERT_NE(line, std::string::npos) << frame;
  EXPECT_LT(statistics, line);
  EXPECT_EQ(frame.find(interrupted, line + 1), std::string::npos) << "one line only";
  EXPECT_NE(frame.find("Closing file ", line), std::string::npos) << "the open disk variable is closed at exit";

  // Nothing half-written: the result folder holds whole files only.
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(results)) entries.push_back(e.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"in.txt", "running.txt"}));
  const std::string result = ReadFile(results / "in.txt");
  if (!c.result.empty()) {
    EXPECT_EQ(result, c.result);
  } else {
    EXPECT_EQ(std::string("a[*]c").substr(0, result.size()), result);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndlessRunInterrupted,
    ::testing::Values(EndlessCase{"SelfRaisingEventSigint", SIGINT, 130, kSelfRaising, true, "partial"},
                      EndlessCase{"SelfRaisingEventSigterm", SIGTERM, 143, kSelfRaising, false, "partial"},
                      EndlessCase{"RestartingUnitSigint", SIGINT, 130, kRestarting, true, ""}),
    [](const ::testing::TestParamInfo<EndlessCase>& info) { return std::string(info.param.name); });

// A run that waits for its input before converting anything: standard input
// with a writer that never writes, or a FIFO named by --files-from that no
// writer ever opens.
struct WaitingCase {
  const char* name;
  int signal;
  int exitStatus;
  std::vector<std::string> args;  // after the console and schema options
  bool inputHeldOpen;             // standard input is a FIFO the test holds open, else /dev/null
};

void PrintTo(const WaitingCase& c, std::ostream* os) { *os << c.name; }

class WaitingRunInterrupted : public InterruptTest, public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(WaitingRunInterrupted, EndsAtOnce) {
  const WaitingCase& c = GetParam();
  fs::create_directory(dir / "src");
  WriteFile(dir / "src" / "in.txt", "a (b) c");
  ASSERT_EQ(mkfifo((dir / "in.fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "list.fifo").c_str(), 0600), 0);
  // Held open for reading and writing, the FIFO has a writer that never writes.
  const int held = c.inputHeldOpen ? open((dir / "in.fifo").c_str(), O_RDWR | O_CLOEXEC) : -1;
  std::vector<std::string> args{"--console", "console.txt", "schema.txt"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const pid_t pid = Start(args, c.inputHeldOpen ? (dir / "in.fifo").string() : "/dev/null");
  ASSERT_GT(pid, 0);
  // The schema's own run has ended when its frame is on the console.
  const bool waiting = Eventually([&] { return ReadFile(dir / "console.txt").find("TERMINATING") != std::string::npos; });
  kill(pid, c.signal);
  const int status = WaitFor(pid);
  if (held >= 0) close(held);
  EXPECT_TRUE(waiting) << "the console before the wait is written out";
  ASSERT_NE(status, -1) << "the runner did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
  const std::string line = std::string("tralvex: interrupted by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM");
  EXPECT_EQ(ReadFile(dir / "stderr"), line + "\n");
  const std::string console = ReadFile(dir / "console.txt");
  EXPECT_EQ(console.substr(console.size() - std::min(console.size(), line.size() + 2)), line + kCrLf) << console;
  EXPECT_FALSE(fs::exists(dir / "src" / "RESULT_FILES")) << "nothing was converted";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, WaitingRunInterrupted,
    ::testing::Values(WaitingCase{"StandardInputSigint", SIGINT, 130, {"-"}, true},
                      WaitingCase{"ListOnStandardInputSigterm", SIGTERM, 143, {"--files-from", "-", "src"}, true},
                      WaitingCase{"ListFifoWithoutWriterSigint", SIGINT, 130, {"--files-from", "list.fifo", "src"}, false}),
    [](const ::testing::TestParamInfo<WaitingCase>& info) { return std::string(info.param.name); });

}  // namespace
