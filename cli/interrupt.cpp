/*
 * Turns SIGINT and SIGTERM into a stop request on the watched engine, or into an immediate exit
 * while the runner is blocked on input. StopOnSignal installs OnStopSignal and restores the
 * previous actions when it is destroyed, and EndAtOnceWhileWaiting publishes the console
 * descriptor for its lifetime. The handler shares only caughtSignal and two lock-free atomics, and
 * on exit writes fixed lines with write(2) before _exit.
 */
#include "cli/interrupt.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <string_view>
#include <cstring>

namespace tralvex::cli {

namespace {

constexpr int kWatchedSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t caughtSignal = 0;
std::atomic<ConverterEngine*> watchedEngine{nullptr};
struct sigaction previousActions[std::size(kWatchedSignals)];

// The console file's descriptor while the runner waits for input (-1: the
// console is standard error or dropped), kNotWaiting otherwise.
constexpr int kNotWaiting = -2;
std::atomic<int> waitingConsole{kNotWaiting};

static_assert(std::atomic<ConverterEngine*>::is_always_lock_free, "the handler reads the engine lock-free");
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the wait lock-free");

void WriteWhole(int fd, const std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // Gives up on the first error or zero-byte write, so the loop always ends.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: the lines are fixed texts, written with write(2).
[[noreturn]] void EndWhileWaiting(int signal, int console) {
  const std::string_view line = signal == SIGINT ? "tralvex: interrupted by SIGINT" : "tralvex: interrupted by SIGTERM";
  if (console >= 0) {
    WriteWhole(console, line);
    WriteWhole(console, "\r\n");
  }
  WriteWhole(STDERR_FILENO, line);
  WriteWhole(STDERR_FILENO, "\n");
  ::_exit(InterruptedExitStatus(signal));
}

extern "C" void OnStopSignal(int signal) {
  caughtSignal = signal;
  const int console = waitingConsole.load(std::memory_order_relaxed);
  // EndWhileWaiting never returns, so in this case the engine is not asked to stop.
  if (console != kNotWaiting) EndWhileWaiting(signal, console);
  ConverterEngine* engine = watchedEngine.load(std::memory_order_relaxed);
  if (engine != nullptr) engine->RequestStop();
}

}  // namespace

StopOnSignal::StopOnSignal(ConverterEngine& engine) {
  caughtSignal = 0;
  watchedEngine.store(&engine);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on after the handler; a second signal kills.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i)
    sigaction(kWatchedSignals[i], &action, &previousActions[i]);
}

StopOnSignal::~StopOnSignal() {
  for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i)
    sigaction(kWatchedSignals[i], &previousActions[i], nullptr);
  watchedEngine.store(nullptr);
}

int StopOnSignal::Signal() const { return caughtSignal; }

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "signal " + std::to_string(signal);
  }
}

// Example: SIGINT (2) gives 130 and SIGTERM (15) gives 143, as the help footer lists.
int InterruptedExitStatus(int signal) { return 128 + signal; }

EndAtOnceWhileWaiting::EndAtOnceWhileWaiting(std::FILE* console) {
  if (console != nullptr) std::fflush(console);
  // The descriptor is -1 when the console is dropped or is standard error, so the exit line is not
  // written twice on standard error.
  const int fd = console != nullptr && console != stderr ? ::fileno(console) : -1;
  // The store comes before the check below. A signal after the store is caught by the handler,
  // which exits, and one before it is caught by the check, so none goes unseen.
  waitingConsole.store(fd);
  // A signal that came before the wait began ends the run as well.
  if (caughtSignal != 0) EndWhileWaiting(caughtSignal, fd);
}

EndAtOnceWhileWaiting::~EndAtOnceWhileWaiting() { waitingConsole.store(kNotWaiting); }

void ReportInterruption(int signal, std::FILE* console) {
  const std::string line = "tralvex: interrupted by " + SignalName(signal);
  if (console != nullptr) std::fprintf(console, "%s\r\n", line.c_str());
  // When the console is standard error, its CR LF line is the only line written.
  if (console != stderr) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace tralvex::cli
