#pragma once

// The failure that a run's one-line summary names: the first reported
// failure that ended a text or stopped the run, with the schema line of the
// failing action or compilation where there is one.

#include <cstdint>
#include <string>

#include "engine/base/schema_places.h"

namespace tralvex {

// A report made by `procedure` ("proc_Queue", "proc_Schema", ...). A 2056
// report (`report` is the text of its "exc" event) only counts once its
// event goes unanswered.
void NoteReportedFailure(std::int32_t number, const std::string& description, const std::string& procedure,
                         const std::string& report);
// An "exc" event that no statement answered, carrying `text`.
void NoteUnansweredException(const std::string& text);
// A failure that stops a unit before its text starts (the result folder):
// it is named at the start of `source`, the root state and "bot".
void NoteUnitFailure(std::int32_t number, const std::string& description, const std::string& source);
// The engine stopped all processing on a limit without a failure report
// (number 0): named at `place` where it is known, else where compilation
// stands. The runner counts it as a failure.
void NoteStopWithoutReport(const std::string& description, const SourcePlace& place);

}  // namespace tralvex
