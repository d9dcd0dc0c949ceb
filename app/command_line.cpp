/*
 * Turns the argument list into one CommandLine and builds the usage and version texts.
 * ParseCommandLine walks the arguments once, skipping toolkit options and their values, and only
 * notes what it finds; the action is chosen after the loop. A failure does not stop the walk, so
 * arguments after it are still read but cannot replace the first error.
 */
#include "app/command_line.h"

#include <algorithm>

#include "app/settings.h"
#include "app/text.h"
#include "res/version.h"

namespace vor {

namespace {

constexpr std::string_view kSettingsOption = "--settings";

// The toolkit's option that arg names, alone or with "=value".
const ToolkitOption* FindToolkitOption(std::string_view arg,
                                       const std::vector<ToolkitOption>& options) {
  const auto found = std::find_if(options.begin(), options.end(), [arg](const ToolkitOption& o) {
    // The length test comes first so that the index of "=" stays inside arg: "-display=x" matches
    // the name "-display", while "-displays" does not.
    return arg == o.name || (o.takesValue && arg.size() > o.name.size() &&
                             arg.substr(0, o.name.size()) == o.name && arg[o.name.size()] == '=');
  });
  // Points into the caller's vector, so it is valid only while that vector is unchanged.
  return found == options.end() ? nullptr : &*found;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<ToolkitOption>& toolkit_options) {
  CommandLine line;
  bool help = false;
  bool version = false;
  const auto fail = [&line](std::u16string error) {
    if (line.error.empty()) line.error = std::move(error);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == kSettingsOption || arg.rfind(std::string(kSettingsOption) + "=", 0) == 0) {
      std::string file;
      // "--settings" has 10 characters, so "--settings=a.ini" is cut at 11 and gives "a.ini", and
      // "--settings=" gives an empty name, reported below.
      if (arg.size() > kSettingsOption.size()) {
        file = arg.substr(kSettingsOption.size() + 1);
      } else if (i + 1 < args.size() && args[i + 1].rfind('-', 0) != 0) {
        // Reached only when the next argument does not start with "-"; a file so named needs the
        // "=" form.
        file = args[++i];
      }
      if (file.empty()) {
        fail(u"--settings の後に設定ファイルを指定してください．");
      } else if (line.settingsFile) {
        fail(u"--settings は一度だけ指定してください．");
      } else {
        line.settingsFile = file;
      }
    } else if (const ToolkitOption* option = FindToolkitOption(arg, toolkit_options)) {
      // Its value, when not joined by "=", is the next argument, whatever it looks like.
      if (option->takesValue && arg == option->name && ++i == args.size()) {
        // The test's ++i has already stepped over the value; reaching args.size() means there was
        // none, and the loop then ends.
        fail(FormatText("%s の後に値を指定してください．", arg.c_str()));
      }
    } else if (arg.rfind('-', 0) == 0) {
      fail(FormatText("不明なオプションです: %s", arg.c_str()));
    } else {
      fail(FormatText("不明な引数です: %s", arg.c_str()));
    }
  }
  if (!line.error.empty()) {
    line.action = CommandLine::Action::Error;
  } else if (help) {
    line.action = CommandLine::Action::Help;
  } else if (version) {
    line.action = CommandLine::Action::Version;
  }
  return line;
}

std::u16string UsageText(const std::string& exe_path, const std::vector<std::string>& lookup_order,
                         const char* manual) {
  std::string name = SettingsFileName(exe_path);
  // "vororuder.ini" loses its last four characters; an empty executable path gives an empty name,
  // which takes the fallback.
  name = name.size() > 4 ? name.substr(0, name.size() - 4) : "vororuder";  // without ".ini"
  std::string places;
  for (std::size_t i = 0; i < lookup_order.size(); ++i) {
    places += "  " + std::to_string(i + 1) + ". " + lookup_order[i] + "\n";
  }
  const char* user_rule =
      lookup_order.size() > 1
          ? "  (1. は $XDG_CONFIG_HOME/vororuder/ の下，XDG_CONFIG_HOME が未設定か絶対パスでない"
            "ときは ~/.config/vororuder/ の下)\n"
          : "";
  return FormatText(
      "使い方: %s [--settings ファイル]\n"
      "        %s --help | --version\n"
      "\n"
      "  --settings ファイル  設定ファイルを探さずに，このファイルを読み込みます．\n"
      "  --help               この使い方を表示して終了します．\n"
      "  --version            バージョンを表示して終了します．\n"
      "\n"
      "設定ファイルは次の順に探し，最初にあったものを読み込みます．"
      "どれもなければ既定値を使用します．\n"
      "%s%s"
      "\n"
      "詳しくは %s を参照してください．\n",
      name.c_str(), name.c_str(), places.c_str(), user_rule, manual);
}

std::u16string VersionText() { return u"Vororuder " + FromUtf8(VOR_VERSION_TEXT); }

}  // namespace vor
