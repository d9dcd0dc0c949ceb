#pragma once
#include <string>

namespace vor {
// Full path of the running executable (UTF-8), empty when the system cannot tell.
std::string ExecutablePath();
}  // namespace vor
