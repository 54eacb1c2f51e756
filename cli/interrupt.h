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

// While it lives the runner waits for its input (standard input, or a list
// of files that may be a FIFO with no writer yet), before anything is
// converted: a blocked read would not notice a stop, so a watched signal
// ends the process at once, after the line of ReportInterruption, with the
// signal's exit status. The console is flushed first, so that the line
// comes after what the console holds.
class EndAtOnceWhileWaiting {
 public:
  explicit EndAtOnceWhileWaiting(std::FILE* console);
  ~EndAtOnceWhileWaiting();
  EndAtOnceWhileWaiting(const EndAtOnceWhileWaiting&) = delete;
  EndAtOnceWhileWaiting& operator=(const EndAtOnceWhileWaiting&) = delete;
};

// The line that says the run was interrupted, on the console (CR LF, as the
// engine's lines) and on standard error when the console is elsewhere.
void ReportInterruption(int signal, std::FILE* console);

}  // namespace tralvex::cli
