#pragma once

// How traces, listings and reports show texts that hold control characters.

#include <string>
#include <string_view>

namespace tralvex {

// CR, LF and NUL as "^r", "^n", "^z".
std::string CaretForm(std::string_view text);
// CR, LF and NUL as "\\r", "\\n", "\\z".
std::string EscapedForm(std::string_view text);
// A token as the dialog trace shows it: a line end by its escape, a leading
// control character by its three-digit code.
std::string TokenDisplayForm(std::string_view token);

}  // namespace tralvex
