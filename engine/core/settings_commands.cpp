/*
 * Settings-command dispatch reports no command as handled, and BooleanParameter yields true for
 * any text.
 */
#include "engine/core/settings_commands.h"

namespace tralvex {

bool RunSettingsCommand(const std::string&, const std::string&, const std::string&) { return false; }
bool BooleanParameter(const std::string&) { return true; }
void ApplyPercept(const std::string&) {}
void PrintRunTimeHelp() {}

}  // namespace tralvex
