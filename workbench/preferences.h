#pragma once

// The preferences file "preferences.txt" in the examples folder: one
// "project=" line naming the last project, relative to the examples folder.
// ProjectCommands::load_PreferencesFile and save_Preferences read and write it.

#include <string>

#include "common/paths.h"

namespace qelm {

std::string PreferencesFile(const std::string& examplesFolder, tralvex::PathStyle style = tralvex::kNativeStyle);

// The project path as the preferences file holds it after "project=":
// relative to the examples folder where it can be.
std::string ProjectNameInPreferences(const std::string& projectPath, const std::string& examplesFolder,
                            tralvex::PathStyle style = tralvex::kNativeStyle);

// The project named by a preferences text; a relative name counts from the
// examples folder itself. Empty when none is named.
std::string ProjectFromPreferences(const std::string& text, const std::string& examplesFolder,
                                   const std::string& applicationFolder,
                                   tralvex::PathStyle style = tralvex::kNativeStyle);

}  // namespace qelm
