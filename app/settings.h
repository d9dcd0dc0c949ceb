#pragma once
// The settings file: beside the executable, named after it.
#include <cstddef>
#include <string>

namespace vor {

class DlgCore;

// Far beyond any settings file; a larger one is not read.
constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// The executable's folder and its file name up to the last dot, with "ini": vororuder gives
// vororuder.ini, a.b.exe gives a.b.ini. Empty when the executable's path is unknown.
std::string SettingsPathForExecutable(const std::string& exe_path);

// Reads the fourteen settings into the window's members; a missing section or key gives its
// default, and so does a file that is missing or cannot be taken (not a regular file, unreadable,
// failing part-way, larger than kMaxSettingsFileBytes, too large for the memory left). Returns
// the notice for the message pane in the last cases, else the empty text.
std::u16string LoadSettingsFile(DlgCore& dlg, const std::string& ini_path);

}  // namespace vor
