#pragma once

// The debug trace: indented trace lines and the texts of engine state that
// traces and reports show (an action record, the nest).

#include <string>

#include "engine/base/engine_state.h"

namespace tralvex {

// Names of the states of levels 1..depth, each followed by a LF.
std::string NestNames();
// The same with every LF replaced by a blank.
std::string NestLine();
// An action record as the listing and the queue trace show it.
std::string FormatActionRecord(const ActionRecord& record);
// Writes text as a trace line indented by the nest depth; CR LF inside it
// start new trace lines.
void IndentedTrace(const std::string& text, bool withLineEnd);

}  // namespace tralvex
