#include "engine/runtime/cursor.h"

namespace tralvex {

std::string SkipTo(const std::string&) { return {}; }
std::string SkipBlanks() { return {}; }
std::string SkipBlankLines() { return {}; }

}  // namespace tralvex
