#pragma once
// Where start-up looks for the settings file when the command line names none.
#include <string>
#include <vector>

#include "app/settings.h"

namespace vor {

// The user's own file, <config_folder>/vororuder/<name>.ini, where there is a config folder,
// then the file beside the executable (SettingsPathForExecutable).
std::vector<std::string> SettingsLookupOrder(const std::string& exe_path,
                                             const std::string& config_folder);

// Reads the first file of the order that exists: one that is there but cannot be taken gives the
// defaults, as none at all does (path then empty).
SettingsFile LookUpSettings(const std::vector<std::string>& order);
// The order of this program and this user.
SettingsFile LookUpSettings();

// Pane 1's tooltip: which file gave the settings, or that the defaults are in use and why.
std::u16string SettingsTip(const SettingsFile& file);

}  // namespace vor
