#pragma once

// What the action interpreter knows, asked without running anything: the
// schema check compares compiled actions with it.

#include <string>

namespace tralvex {

// Whether an action of kind SALPH_Action with this type is carried out
// (otherwise the run fails with UnknownActionTypeText).
bool IsKnownActionType(const std::string& type);
// Whether a named operation ("p") of this name is carried out by an
// operation, a settings command or an embedded command (otherwise the run
// fails with UnknownCommandText).
bool IsKnownCommandName(const std::string& name);

std::string UnknownActionTypeText(const std::string& type);
std::string UnknownCommandText(const std::string& name);

}  // namespace tralvex
