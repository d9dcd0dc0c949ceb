#pragma once
// The settings file: beside the executable, named after it.
#include <string>

namespace vor {

class DlgCore;

// The executable's folder and its file name up to the last dot, with "ini": vororuder gives
// vororuder.ini, a.b.exe gives a.b.ini. Empty when the executable's path is unknown.
std::string SettingsPathForExecutable(const std::string& exe_path);

// Reads the fourteen settings into the window's members; a missing or unreadable file, section
// or key gives the default.
void LoadSettingsFile(DlgCore& dlg, const std::string& ini_path);

}  // namespace vor
