#pragma once

// Small text helpers shared by the engine and the workbench.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tralvex {

// Every occurrence of find replaced, left to right, without overlapping.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
bool StartsWithDigit(std::string_view text);
void AppendToList(std::vector<std::string>& list, const std::string& text);
std::int64_t FindNth(char character, std::string_view text, std::int64_t start, bool backwards, int n);
std::string ReplaceCounting(std::string_view text, std::string_view find, std::string_view replacement,
                            std::int64_t& count);
std::string CommonPrefix(std::string_view a, std::string_view b, bool caseSensitive, std::int64_t& length);

}  // namespace tralvex
