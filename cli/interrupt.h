#pragma once

// SIGINT and SIGTERM stop the run as the workbench's Stop does: the handler
// only records the signal and asks the watched engine to stop, so the engine
// ends at its next step and every file it writes is written whole.

#include <cstdio>
#include <string>

#include "tralvex/converter_engine.h"

namespace tralvex::cli {

// Watches one engine for its lifetime; the previous handlers come back after.
// A second signal of the same kind ends the process at once (the default).
class StopOnSignal {
 public:
  explicit StopOnSignal(ConverterEngine& engine);
  ~StopOnSignal();
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  // The signal that arrived, 0 when none did.
  int Signal() const;
};

// "SIGINT", "SIGTERM", or the number.
std::string SignalName(int signal);

// Exit status of a run ended by the signal: 128 + its number.
int InterruptedExitStatus(int signal);

// The line that says the run was interrupted, on the console (CR LF, as the
// engine's lines) and on standard error when the console is elsewhere.
void ReportInterruption(int signal, std::FILE* console);

}  // namespace tralvex::cli
