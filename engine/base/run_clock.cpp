/*
 * Supplies the run clock: one function reads the local date and time as text and one reads a
 * monotonic millisecond count. The clock in use lives in the engine state.
 */
#include "engine/base/run_clock.h"

#include <chrono>
#include <ctime>

#include "engine/base/engine_state.h"

namespace tralvex {

namespace {

std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char buffer[32];
  // strftime returns 0 when the stamp does not fit, which yields an empty string.
  const std::size_t n = std::strftime(buffer, sizeof buffer, "%m-%d-%Y %H:%M:%S", &local);
  return std::string(buffer, n);
}

std::int64_t SteadyMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

}  // namespace

RunClock SystemRunClock() { return RunClock{&LocalDateTime, &SteadyMilliseconds}; }

RunClock& CurrentRunClock() { return State().clock; }

}  // namespace tralvex
