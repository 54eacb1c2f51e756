/*
 * Maps the exception in flight to a numbered EngineError, rethrows an error with its location
 * appended, and builds the report text capped at 2000 characters.
 */
#include "workbench/error_report.h"

#include <exception>
#include <new>

namespace qelm {

tralvex::EngineError CaughtWorkbenchError() {
  try {
    // A bare throw outside any handler calls std::terminate, so this must run inside a catch
    // block.
    throw;
  } catch (const tralvex::EngineError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return {7, "Out of memory"};
  } catch (const std::exception& error) {
    return {51, std::string("Internal error: ") + error.what()};
  } catch (...) {
    return {51, "Internal error"};
  }
}

void ReRaise(const tralvex::EngineError& error, const std::string& location) {
  throw tralvex::EngineError(error.number(), error.description() + "\r\n" + location);
}

std::string ExceptionReportText(const tralvex::EngineError& error, const std::string& activity,
                                const std::string& location) {
  const std::string text = "Exception " + std::to_string(error.number()) + " " + error.description() +
                           "\r\nin: " + activity + "\r\n" + location;
  // A text shorter than 2000 characters is returned whole.
  return text.substr(0, 2000);
}

}  // namespace qelm
