#pragma once
#include <string>

namespace vor {
// The folder that holds the user's own settings of programs (UTF-8), in which each program has a
// folder of its own; empty where the system has none for the program or cannot tell it, as on
// Windows, where the settings stay beside the program.
std::string UserConfigFolder();
}  // namespace vor
