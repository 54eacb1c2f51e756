#pragma once

// Failures inside the workbench: every handler maps what it caught to a
// numbered error, keeps it as the last exception and reports it with its
// location text.

#include <string>

#include "tralvex/engine_error.h"

namespace qelm {

// The exception being handled, as a numbered error (call inside a catch
// block): an EngineError as it is, out of memory as 7, anything else as 51.
tralvex::EngineError CaughtWorkbenchError();

// The error again, its description extended by CR LF + location, for a
// routine that passes a failure up to its caller.
[[noreturn]] void ReRaise(const tralvex::EngineError& error, const std::string& location);

// "Exception " + number + " " + description + CR LF + "in: " + activity +
// CR LF + location, cut to its first 2000 characters.
std::string ExceptionReportText(const tralvex::EngineError& error, const std::string& activity,
                                const std::string& location);

}  // namespace qelm
