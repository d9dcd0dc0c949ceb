/*
 * Turns the parsed arguments into either a text with an exit status or the settings to run with.
 * The lookup order is built before the action is chosen, because both the usage text and a run
 * without a named file take it.
 */
#include "app/start_up.h"

#include "app/settings_lookup.h"
#include "platform/executable_path.h"
#include "platform/user_config_folder.h"

namespace vor {

StartUp TakeCommandLine(const std::vector<std::string>& args,
                        const std::vector<ToolkitOption>& toolkit_options, const char* manual) {
  const CommandLine line = ParseCommandLine(args, toolkit_options);
  const std::string exe = ExecutablePath();
  const std::vector<std::string> order = SettingsLookupOrder(exe, UserConfigFolder());
  StartUp start;
  switch (line.action) {
    case CommandLine::Action::Help:
      start.exitStatus = 0;
      start.text = UsageText(exe, order, manual);
      return start;
    case CommandLine::Action::Version:
      start.exitStatus = 0;
      start.text = VersionText() + u"\n";
      return start;
    case CommandLine::Action::Error:
      start.exitStatus = kExitUsage;
      start.text = line.error + u"\n\n" + UsageText(exe, order, manual);
      return start;
    case CommandLine::Action::Run: break;
  }
  // A named file replaces the search. An error in a file that the search found leaves exitStatus
  // unset, so the program still runs, on the defaults.
  start.settings = line.settingsFile ? LoadSettingsFile(*line.settingsFile) : LookUpSettings(order);
  // A file that the user named is read, or nothing runs.
  if (line.settingsFile && start.settings.error != 0) {
    start.exitStatus = kExitUsage;
    start.text = SettingsFileError(start.settings) + u"\n";
  }
  return start;
}

}  // namespace vor
