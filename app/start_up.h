#pragma once
// What the command line asks of start-up: the settings to run with, or a text to tell and the
// exit status to end with, before any window.
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"

namespace vor {

struct StartUp {
  // Set when the program ends at once: 0 after --help or --version, kExitUsage on an error.
  std::optional<int> exitStatus;
  // What to tell then: on standard output with status 0, as the error otherwise.
  std::u16string text;
  // The settings to run with otherwise.
  SettingsFile settings;
};

// args: the arguments after the program's name (UTF-8); manual: where the usage points to.
StartUp TakeCommandLine(const std::vector<std::string>& args,
                        const std::vector<ToolkitOption>& toolkit_options, const char* manual);

}  // namespace vor
