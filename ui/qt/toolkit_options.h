#pragma once
// The command-line options that Qt takes for itself.
#include <vector>

#include "app/command_line.h"

namespace vor {
const std::vector<ToolkitOption>& QtOptions();
}  // namespace vor
