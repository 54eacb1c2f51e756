/*
 * File-command dispatch reports no command as handled, and parameter lookup returns the parameter
 * text unchanged.
 */
#include "engine/core/file_commands.h"

namespace tralvex {

bool RunFileCommand(const std::string&, const std::string&, const std::string&) { return false; }
std::string ParameterValue(const std::string& parameter, const std::string&) { return parameter; }

}  // namespace tralvex
