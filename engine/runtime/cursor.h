#pragma once

// Small cursor routines on the current text used by the schema readers.

#include <string>

namespace tralvex {

std::string SkipTo(const std::string& s);
std::string SkipBlanks();
std::string SkipBlankLines();

}  // namespace tralvex
