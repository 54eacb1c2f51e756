#pragma once

// The file and disk-variable commands of schemas: PUT$, INCL, SAVE, MKDI,
// READ, FLEN, CLOSE, ROPEN / OPEN$ / WOPEN, OLEN$.

#include <string>

namespace tralvex {

// True when the word is one of these commands (the dispatcher's last tries).
bool RunFileCommand(const std::string& word, const std::string& parameter, const std::string& mode);
// Whether RunFileCommand knows the word (without running it).
bool IsFileCommand(const std::string& word);
// Mode "p": empty -> value of "token"; leading digit -> itself; else a variable's value.
std::string ParameterValue(const std::string& parameter, const std::string& mode);

}  // namespace tralvex
