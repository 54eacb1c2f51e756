#pragma once

// The settings and commands dispatcher and the percept presets.

#include <string>

namespace tralvex {

// True when the word is a known command (even if it then did nothing).
bool RunSettingsCommand(const std::string& word, const std::string& parameter, const std::string& mode);
// Whether RunSettingsCommand knows the word (without running it).
bool IsSettingsCommand(const std::string& word);
// Empty, or first character (upper-cased) "T", "Y" or "1".
bool BooleanParameter(const std::string& parameter);
// "VBSCRIPT", "GENERIC" or "HTML" (upper-cased); any other name changes nothing.
void ApplyPercept(const std::string& name);

}  // namespace tralvex
