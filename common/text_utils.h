#pragma once

// Small text helpers shared by the engine and the workbench.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tralvex {

// The line end of the texts the engine and the workbench write.
inline const std::string kCrLf = "\r\n";

// Every occurrence of find replaced, left to right, without overlapping.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
bool StartsWithDigit(std::string_view text);
// Without leading and trailing spaces (tabs and line breaks stay).
std::string_view TrimSpaces(std::string_view text);
// Lists are 1-based: slot 0 holds nothing (added when the list is empty).
void AppendToList(std::vector<std::string>& list, const std::string& text);
// 1-based position of the n-th occurrence, scanning forwards from start
// (start < 1 means 1) or backwards (start < 1 means the last character); 0 when none.
std::int64_t FindNth(char character, std::string_view text, std::int64_t start, bool backwards, int n);
// Like ReplaceAll, counting the replacements; an empty text or find gives an empty result.
std::string ReplaceCounting(std::string_view text, std::string_view find, std::string_view replacement,
                            std::int64_t& count);
// The longest common leading part; without case sensitivity ASCII letters match either case.
std::string CommonPrefix(std::string_view a, std::string_view b, bool caseSensitive, std::int64_t& length);

}  // namespace tralvex
