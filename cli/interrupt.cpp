#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace tralvex::cli {

namespace {

constexpr int kWatchedSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t caughtSignal = 0;
std::atomic<ConverterEngine*> watchedEngine{nullptr};
struct sigaction previousActions[std::size(kWatchedSignals)];

static_assert(std::atomic<ConverterEngine*>::is_always_lock_free, "the handler reads the engine lock-free");

extern "C" void OnStopSignal(int signal) {
  caughtSignal = signal;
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

int InterruptedExitStatus(int signal) { return 128 + signal; }

void ReportInterruption(int signal, std::FILE* console) {
  const std::string line = "tralvex: interrupted by " + SignalName(signal);
  if (console != nullptr) std::fprintf(console, "%s\r\n", line.c_str());
  if (console != stderr) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace tralvex::cli
