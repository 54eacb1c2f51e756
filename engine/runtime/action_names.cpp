/*
 * Answers, without running anything, whether the action interpreter would carry out an action type
 * or a command name, and builds the failure texts used when it would not. IsKnownActionType checks
 * exact types first, then a first-character class, then the byte actions. IsKnownCommandName asks
 * the three command families that a named operation tries.
 */
#include "engine/runtime/action_names.h"

#include <string_view>

#include "engine/runtime/byte_actions.h"
#include "engine/runtime/embedded_commands.h"
#include "engine/runtime/operations.h"
#include "engine/runtime/settings_commands.h"

namespace tralvex {

// The same tests, in the same order, as RunAction.
bool IsKnownActionType(const std::string& type) {
  static constexpr std::string_view kWhole[] = {"n", "&", "I", "&&", "~", "i", "+", "*", "-", "end", "end_text",
                                                "stop", "compile_schema", "compile_project", "p", "<"};
  for (const std::string_view known : kWhole)
    if (type == known) return true;
  const char c = type.empty() ? '\0' : type[0];
  // A first character from this set makes any longer type known as well, such as "=name" or "%cd".
  // An empty type reads as '\0', which is not in the set.
  if (std::string_view("01ULT=&~I%").find(c) != std::string_view::npos) return true;
  return IsByteAction(type);
}

// A name is known when any one of the three families accepts it.
bool IsKnownCommandName(const std::string& name) {
  return IsOperationName(name) || IsSettingsCommand(name) || IsEmbeddedCommand(name);
}

std::string UnknownActionTypeText(const std::string& type) { return "Unknown action type: '" + type + "'"; }

std::string UnknownCommandText(const std::string& name) { return "Command `" + name + "` does not exist ..."; }

}  // namespace tralvex
