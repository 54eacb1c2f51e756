#pragma once

// The clock of the run driver: the date and time stamp of the run frame and
// the millisecond tick counter. Tests may put their own clock in place.

#include <cstdint>
#include <string>

namespace tralvex {

struct RunClock {
  std::string (*dateTime)();  // "mm-dd-yyyy hh:mm:ss", local time
  std::int64_t (*tickMs)();   // a monotonic millisecond counter
};

// The clock of the engine store the calling thread works on.
RunClock& CurrentRunClock();
// The clock that reads the system's local time and steady clock.
RunClock SystemRunClock();

}  // namespace tralvex
