#pragma once

// Letter case for byte texts: ASCII letters always, letters inside
// well-formed UTF-8 sequences through utf8proc; any other byte unchanged.

#include <string>
#include <string_view>

namespace tralvex {

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

}  // namespace tralvex
