// SIGINT and SIGTERM stop a run that would never end, as the workbench's
// Stop does: the usual stop frame, one line saying so, whole result files
// and the exit status of the signal.

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_fixture.h"

extern char** environ;

namespace {

using namespace tralvex::cli_test;
using Clock = std::chrono::steady_clock;

const std::string kCrLf = "\r\n";
// Generous, for the sanitizer build on a busy machine; a passing run takes
// well under a second.
constexpr auto kPatience = std::chrono::seconds(60);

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

class EndlessRunInterrupted : public CliTest, public ::testing::WithParamInterface<EndlessCase> {
 protected:
  // Starts the runner with its console in console.txt, standard error in stderr.
  pid_t Start(const std::vector<std::string>& args) {
    std::vector<std::string> all{TRALVEX_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, TRALVEX_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
  }

  static bool Appears(const fs::path& path) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      if (fs::exists(path)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The raw wait status, or -1 when the runner did not end in time (it is killed).
  int WaitFor(pid_t pid) {
    const auto deadline = Clock::now() + kPatience;
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
};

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

}  // namespace
