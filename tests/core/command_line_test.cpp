/*
 * Checks how an argument list becomes an action, a settings path and an error text, and what the
 * usage and version texts contain. A table of cases goes through ParseCommandLine together with a
 * small set of toolkit options. The usage tests search for expected parts and start each search
 * behind the previous hit, so order counts as well as presence. The last test applies the same
 * search to the README and the manual page, read from paths given as macros.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/text.h"
#include "support/temp_folder.h"

namespace vor {
namespace {

using Action = CommandLine::Action;

// The flag tells whether the option takes a value: -platform uses up the next argument or the text
// after its '=', while -reverse takes none and is refused when given one.
const std::vector<ToolkitOption> kToolkit = {{"-platform", true}, {"-reverse", false}};

// What a parse must give. The settings path is kept when a later argument asks for help or is an
// error, as a.ini is below, and the error is empty unless the action is Error.
struct LineCase {
  std::vector<std::string> args;
  Action action;
  std::optional<std::string> settings_file;
  std::u16string error;
};

// A value is split off at the first '=', so /etc/a=b.ini stays whole. After -platform the next
// argument is its value even if it looks like an option, so "-platform --help" runs. After
// --settings such an argument is an error instead, and a file name starting with '-' needs the '='
// form.
const LineCase kLineCases[] = {
    {{}, Action::Run, std::nullopt, u""},
    {{"--help"}, Action::Help, std::nullopt, u""},
    {{"--version"}, Action::Version, std::nullopt, u""},
    {{"--version", "--help"}, Action::Help, std::nullopt, u""},
    {{"--settings", "dev 1.ini"}, Action::Run, "dev 1.ini", u""},
    {{"--settings=/etc/a=b.ini"}, Action::Run, "/etc/a=b.ini", u""},
    {{"--settings=-odd.ini"}, Action::Run, "-odd.ini", u""},
    {{"--settings", "a.ini", "--help"}, Action::Help, "a.ini", u""},
    // The toolkit's options are its own, with their values in either form.
    {{"-platform", "offscreen", "-reverse", "--settings", "a.ini"}, Action::Run, "a.ini", u""},
    {{"-platform=xcb"}, Action::Run, std::nullopt, u""},
    {{"-platform", "--help"}, Action::Run, std::nullopt, u""},
    {{"--settings"}, Action::Error, std::nullopt, u"--settings の後に設定ファイルを指定してください．"},
    {{"--settings="}, Action::Error, std::nullopt, u"--settings の後に設定ファイルを指定してください．"},
    {{"--settings", "--help"}, Action::Error, std::nullopt,
     u"--settings の後に設定ファイルを指定してください．"},
    {{"--settings", "a.ini", "--settings", "b.ini"}, Action::Error, "a.ini",
     u"--settings は一度だけ指定してください．"},
    {{"--bogus"}, Action::Error, std::nullopt, u"不明なオプションです: --bogus"},
    {{"--help", "-x"}, Action::Error, std::nullopt, u"不明なオプションです: -x"},
    {{"-reverse=1"}, Action::Error, std::nullopt, u"不明なオプションです: -reverse=1"},
    {{"--HELP"}, Action::Error, std::nullopt, u"不明なオプションです: --HELP"},
    {{"dev.ini"}, Action::Error, std::nullopt, u"不明な引数です: dev.ini"},
    {{"-platform"}, Action::Error, std::nullopt, u"-platform の後に値を指定してください．"},
    // The first error is the one told.
    {{"x", "--bogus"}, Action::Error, std::nullopt, u"不明な引数です: x"},
};

TEST(CommandLine, TakesEachOptionAndTellsEachError) {
  for (const LineCase& c : kLineCases) {
    std::string joined;
    // The brackets show where each argument ends, which matters for one with a space such as "dev
    // 1.ini".
    for (const std::string& arg : c.args) joined += "[" + arg + "]";
    SCOPED_TRACE(joined);
    const CommandLine line = ParseCommandLine(c.args, kToolkit);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.settingsFile, c.settings_file);
    EXPECT_EQ(ToUtf8(line.error), ToUtf8(c.error));
  }
}

TEST(CommandLine, UsageListsTheOptionsAndThePlacesInTheirOrder) {
  const std::string usage = ToUtf8(UsageText(
      "/opt/v/tool.exe", {"/home/u/.config/vororuder/tool.ini", "/opt/v/tool.ini"}, "man tool"));
  // rfind from position 0 can match only at the very start, so this is a prefix test. The name
  // shown is "tool": the folder and ".exe" of the program path are dropped.
  EXPECT_EQ(usage.rfind("使い方: tool [--settings ファイル]\n", 0), 0u) << usage;
  const std::vector<std::string> in_order = {
      "--settings", "--help", "--version", "1. /home/u/.config/vororuder/tool.ini",
      "2. /opt/v/tool.ini", "$XDG_CONFIG_HOME/vororuder/", "~/.config/vororuder/", "man tool"};
  std::size_t at = 0;
  for (const std::string& part : in_order) {
    const std::size_t found = usage.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " after " << at << " in\n" << usage;
    at = found + part.size();
  }
  // Where only the file beside the program is looked for, the rule of the user's folder is not
  // told.
  const std::string beside_only = ToUtf8(UsageText("C:\\v\\tool.exe", {"C:\\v\\tool.ini"}, "README.txt"));
  EXPECT_NE(beside_only.find("  1. C:\\v\\tool.ini\n"), std::string::npos) << beside_only;
  EXPECT_EQ(beside_only.find("XDG_CONFIG_HOME"), std::string::npos) << beside_only;
  // With a single place the numbering must stop at 1, and no other part of this input contains
  // "2.".
  EXPECT_EQ(beside_only.find("2."), std::string::npos) << beside_only;
}

TEST(CommandLine, VersionIsTheBuildsVersion) {
  EXPECT_EQ(VersionText(), u"Vororuder " + FromUtf8(VOR_TEST_PROJECT_VERSION));
}

}  // namespace
}  // namespace vor

namespace vor {
namespace {

// The README, the manual page and --help tell the same order of the lookup.
TEST(CommandLine, ReadmeManualAndHelpAgreeOnTheOrderOfTheLookup) {
  const std::string help = ToUtf8(UsageText(
      "/usr/lib/vororuder/vororuder",
      {"/home/u/.config/vororuder/vororuder.ini", "/usr/lib/vororuder/vororuder.ini"}, "man"));
  // The parts differ because each text has its own wording, but in all three the user's folder
  // comes before the place beside the program. The help lists the resolved places first and the
  // rule for the user's folder after them.
  const std::vector<std::pair<std::string, std::vector<std::string>>> documents = {
      {"README", {"$XDG_CONFIG_HOME/vororuder/vororuder.ini", "~/.config/vororuder/vororuder.ini",
                  "beside the program"}},
      {"manual", {"$XDG_CONFIG_HOME/vororuder/vororuder.ini", "~/.config/vororuder/vororuder.ini",
                  "the file beside the program"}},
      {"--help", {"1. /home/u/.config/vororuder/", "2. /usr/lib/vororuder/vororuder.ini",
                  "$XDG_CONFIG_HOME/vororuder/", "~/.config/vororuder/"}},
  };
  // The keys must be the names used in documents, since at() below throws for a missing one.
  const std::map<std::string, std::string> texts = {
      {"README", test::ReadFileBytes(VOR_README)},
      {"manual", test::ReadFileBytes(VOR_MANUAL)},
      {"--help", help}};
  for (const auto& [name, parts] : documents) {
    std::size_t at = 0;
    for (const std::string& part : parts) {
      const std::size_t found = texts.at(name).find(part, at);
      EXPECT_NE(found, std::string::npos) << name << ": " << part;
      // A missing part leaves the start where it was, so the remaining parts are still looked for
      // and reported.
      if (found != std::string::npos) at = found + part.size();
    }
  }
}

}  // namespace
}  // namespace vor
