#pragma once
// The program's command line: --settings FILE, --help, --version. The options of the toolkit
// (Qt's -platform, -display, ...) are left to it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

// The exit status of a command line that cannot be used, and of a --settings file that cannot be
// read.
constexpr int kExitUsage = 2;

struct ToolkitOption {
  std::string_view name;  // with its "-"
  bool takesValue;        // as "-name value" or "-name=value"
};

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  // The file that --settings names, read instead of looking for one.
  std::optional<std::string> settingsFile;
  // With Error: what is wrong, to be told before the usage.
  std::u16string error;
};

// args: the arguments after the program's name, UTF-8. Any error wins over --help and --version,
// and --help over --version.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<ToolkitOption>& toolkit_options);

// The usage: the options, the files looked for in lookup_order, in that order, and where the
// manual is (manual: how to open it).
std::u16string UsageText(const std::string& exe_path, const std::vector<std::string>& lookup_order,
                         const char* manual);
// "Vororuder 1.5.0", the version of the build.
std::u16string VersionText();

}  // namespace vor
