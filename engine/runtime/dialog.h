#pragma once

// The text loop and the dialog trace.

#include <cstdint>
#include <string>
#include <vector>

namespace tralvex {

void proc_Dialog_with_Text();
void Print_Current_Dialog(bool withQueue);
// Names of the states of levels 1..depth, each followed by a LF.
std::string NestNames();
// The same with every LF replaced by a blank.
std::string NestLine();
// True when the statement's nest pattern matches the top of the nest.
bool NestPatternMatches(const std::vector<std::int32_t>& pattern);

}  // namespace tralvex
