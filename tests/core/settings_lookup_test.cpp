// The settings file that start-up takes, and its command line, in copies of the settings probe
// started as programs of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/os_expectations.h"
#include "support/run_program.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

// A copy of the probe under kProbeProgramName in <root>/prog, run from <root>/work, with its
// home folder <root>/home.
class ProbeCopy {
 public:
  ProbeCopy() : root_(folder_.path()), program_(root_ / "prog" / test::kProbeProgramName) {
    for (const char* sub : {"prog", "work", "home"}) fs::create_directories(root_ / sub);
    fs::copy_file(VOR_SETTINGS_PROBE, program_);
    fs::permissions(program_, fs::perms::owner_all);
  }

  const fs::path& Root() const { return root_; }
  // Only the last extension of the program's name gives way to .ini, which leaves the inner dot of
  // a.b in place.
  fs::path Beside() const { return root_ / "prog" / "a.b.ini"; }

  // Output and status of a run, the home folder and XDG_CONFIG_HOME as given.
  std::string Run(const std::optional<std::string>& xdg, const std::vector<std::string>& args = {}) const {
    // Both objects live until the output has been returned, so the probe starts with these
    // variables in its environment.
    const test::ScopedEnvironment home("HOME", (root_ / "home").string());
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", xdg);
    return test::RunProgramIn((root_ / "work").string(), program_.string(), args);
  }

 private:
  // Members are initialized in this order, whatever the constructor's list says: root_ is taken
  // from folder_ and program_ from root_, so the declarations must not be reordered.
  test::TempFolder folder_;
  fs::path root_;
  fs::path program_;
};

void WriteSettings(const fs::path& path, const std::string& port) {
  fs::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // probe is started.
  std::ofstream(path, std::ios::binary) << "[Com]\nPort=" << port << "\n";
}

// The probe's "Key=value" lines.
std::map<std::string, std::string> Fields(const std::string& output) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t eq = line.find('=');
    // Splits at the first =, so a value may hold more of them, and emplace keeps the first of two
    // equal keys.
    if (eq != std::string::npos) fields.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return fields;
}

// The file that a tip of the form "設定ファイル: PATH" names is `expected`.
::testing::AssertionResult TipNames(const std::string& tip, const fs::path& expected) {
  const std::string head = "設定ファイル: ";
  if (tip.rfind(head, 0) != 0) return ::testing::AssertionFailure() << "tip: " << tip;
  std::error_code error;
  // Compares the files themselves, not the spelling of their paths, so a link or another separator
  // in the tip does not matter. A path that does not exist sets error and gives false instead of
  // throwing.
  if (!fs::equivalent(fs::u8path(tip.substr(head.size())), expected, error)) {
    return ::testing::AssertionFailure() << "tip: " << tip << ", expected " << expected;
  }
  return ::testing::AssertionSuccess();
}

// What is laid at user_path: nothing, a settings file with Port=USER, or a folder that takes the
// file's name.
enum class UserFile { None, File, Folder };

struct LookupCase {
  const char* name;
  // XDG_CONFIG_HOME: nothing unsets it; "@" stands for the test's root folder.
  std::optional<std::string> xdg;
  // Where the user's own file is made, below the root folder.
  std::string user_path;
  UserFile user;
  bool beside;  // a file beside the program
  // Expected where the user's file is looked for, and where it is not (Windows).
  const char* port;
  const char* port_beside_only;
};

// In the case with a relative XDG_CONFIG_HOME and no ~/.config file, the USER file lies in
// work/xdg, just where "xdg" leads from the working folder. BESIDE is expected, which shows that a
// relative value is passed over and not resolved.
const LookupCase kLookupCases[] = {
    {"own file, XDG_CONFIG_HOME set", "@/xdg", "xdg/vororuder/a.b.ini", UserFile::File, true,
     "USER", "BESIDE"},
    {"own file absent", "@/xdg", "", UserFile::None, true, "BESIDE", "BESIDE"},
    {"own file is a folder: the defaults, not the file beside", "@/xdg", "xdg/vororuder/a.b.ini",
     UserFile::Folder, true, "COM1", "BESIDE"},
    {"XDG_CONFIG_HOME unset: ~/.config", std::nullopt, "home/.config/vororuder/a.b.ini",
     UserFile::File, true, "USER", "BESIDE"},
    {"XDG_CONFIG_HOME empty: ~/.config", "", "home/.config/vororuder/a.b.ini", UserFile::File,
     true, "USER", "BESIDE"},
    {"XDG_CONFIG_HOME relative: ~/.config", "xdg", "home/.config/vororuder/a.b.ini",
     UserFile::File, true, "USER", "BESIDE"},
    {"XDG_CONFIG_HOME relative, no ~/.config file: beside", "xdg", "work/xdg/vororuder/a.b.ini",
     UserFile::File, true, "BESIDE", "BESIDE"},
    {"own file after the whole name is not the program's", "@/xdg",
     std::string("xdg/vororuder/") + test::kProbeProgramName + ".ini", UserFile::File, true,
     "BESIDE", "BESIDE"},
    {"own file alone", "@/xdg", "xdg/vororuder/a.b.ini", UserFile::File, false, "USER", "COM1"},
    {"no file at all", "@/xdg", "", UserFile::None, false, "COM1", "COM1"},
};

TEST(SettingsLookup, TakesTheUsersOwnFileBeforeTheOneBesideTheProgram) {
  for (const LookupCase& c : kLookupCases) {
    SCOPED_TRACE(c.name);
    ProbeCopy probe;
    std::optional<std::string> xdg = c.xdg;
    // Only a leading @ is replaced: "@/xdg" becomes the root folder plus "/xdg", while "xdg" stays
    // relative and an empty value stays empty.
    if (xdg && xdg->rfind('@', 0) == 0) *xdg = probe.Root().string() + xdg->substr(1);
    fs::path user_file;
    if (c.user != UserFile::None) {
      user_file = probe.Root() / c.user_path;
      if (c.user == UserFile::File) WriteSettings(user_file, "USER");
      if (c.user == UserFile::Folder) fs::create_directories(user_file);
    }
    if (c.beside) WriteSettings(probe.Beside(), "BESIDE");
    const auto fields = Fields(probe.Run(xdg));
    const std::string port = test::kHasUserSettingsFile ? c.port : c.port_beside_only;
    EXPECT_EQ(fields.count("Port") ? fields.at("Port") : "(none)", port);
    const std::string tip = fields.count("Tip") ? fields.at("Tip") : "";
    // The expected port picks the tip to check. The folder case gets past the first two branches
    // only where a user's file is looked for; elsewhere it expects BESIDE.
    if (port == "USER") {
      EXPECT_TRUE(TipNames(tip, user_file));
    } else if (port == "BESIDE") {
      EXPECT_TRUE(TipNames(tip, probe.Beside()));
    } else if (c.user == UserFile::Folder) {
      // The file that is there but cannot be taken is named, in the tip as in pane 0.
      EXPECT_EQ(tip.rfind("設定ファイルを読み込めませんでした．既定値を使用します．", 0), 0u) << tip;
      EXPECT_EQ(tip, fields.at("Notice"));
    } else {
      EXPECT_EQ(tip.rfind("設定ファイルが見つかりません．既定値を使用します．", 0), 0u) << tip;
      EXPECT_NE(tip.find("a.b.ini"), std::string::npos) << tip;
      // Having no file is a normal state, so the tip tells of it but no notice is given.
      EXPECT_EQ(fields.at("Notice"), "");
    }
  }
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the test's root folder
  // What the output begins with, and the exit status ("" for 0).
  std::string begins;
  std::string status;
};

// The expected beginning is a prefix because the rest can vary: the text for the missing file
// stops after the colon, where the reason for the failure follows.
const CommandCase kCommandCases[] = {
    {"--settings reads the file named", {"--settings", "@/named.ini"}, "Port=NAMED\n", ""},
    {"--settings=FILE", {"--settings=@/named.ini"}, "Port=NAMED\n", ""},
    {"--settings with a missing file", {"--settings", "@/missing.ini"},
     "設定ファイルを読み込めませんでした．@/missing.ini: ", "exit status 2"},
    {"--settings with a folder", {"--settings", "@"},
     "設定ファイルを読み込めませんでした．@: not a regular file\n", "exit status 2"},
    {"--settings with a file over 1 MiB", {"--settings", "@/big.ini"},
     "設定ファイルが最大サイズ(1048576 Byte)を超えています．@/big.ini\n", "exit status 2"},
    {"--settings without its file", {"--settings"},
     "--settings の後に設定ファイルを指定してください．\n\n使い方: a.b [--settings ファイル]\n",
     "exit status 2"},
    {"an unknown option", {"--verbose"}, "不明なオプションです: --verbose\n\n使い方: a.b ", "exit status 2"},
    {"an argument", {"named.ini"}, "不明な引数です: named.ini\n\n使い方: a.b ", "exit status 2"},
    {"--help", {"--help"}, "使い方: a.b [--settings ファイル]\n", ""},
    {"--version", {"--version"}, "Vororuder " VOR_TEST_PROJECT_VERSION "\n", ""},
};

TEST(SettingsLookup, CommandLineNamesTheFileOrEndsTheProgramWithItsStatus) {
  for (const CommandCase& c : kCommandCases) {
    SCOPED_TRACE(c.name);
    ProbeCopy probe;
    const std::string root = probe.Root().string();
    const auto rooted = [&root](std::string text) {
      // Replaces every @, also one inside an argument: "--settings=@/named.ini" gets the root
      // after the =, and "@" alone becomes the root folder.
      for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, root);
      return text;
    };
    // Three files with different ports: Port=NAMED can come only from the file on the command
    // line, though both usual places have one.
    WriteSettings(probe.Root() / "named.ini", "NAMED");
    WriteSettings(probe.Root() / "xdg" / "vororuder" / "a.b.ini", "USER");
    WriteSettings(probe.Beside(), "BESIDE");
    // 1048577 bytes, one more than the 1 MiB that is accepted.
    std::ofstream(probe.Root() / "big.ini") << std::string((1 << 20) + 1, ';');
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(rooted(arg));
    const std::string output = probe.Run(root + "/xdg", args);
    EXPECT_EQ(output.rfind(rooted(c.begins), 0), 0u) << output;
    // The status is taken from its last mention to the end of the output, so a non-zero status
    // must be the last thing there, and a run that ends with 0 must show none.
    const std::size_t status_at = output.rfind("exit status");
    EXPECT_EQ(status_at == std::string::npos ? "" : output.substr(status_at), c.status) << output;
  }
}

// The usage names the files in the order they are looked for, with this program's name.
TEST(SettingsLookup, HelpListsTheFilesInTheOrderTheyAreLookedFor) {
  ProbeCopy probe;
  const std::string root = probe.Root().string();
  const std::string help = probe.Run(root + "/xdg", {"--help"});
  std::vector<std::string> places;
  if (test::kHasUserSettingsFile) places.push_back(root + "/xdg/vororuder/a.b.ini");
  places.push_back(probe.Beside().filename().string());
  std::size_t at = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // Looks for "1. ", then for "2. " past the end of that line, and wants each place on the line
    // of its own number; this fixes the order.
    const std::size_t item = help.find(std::to_string(i + 1) + ". ", at);
    ASSERT_NE(item, std::string::npos) << help;
    const std::size_t end = help.find('\n', item);
    EXPECT_NE(help.substr(item, end - item).find(places[i]), std::string::npos) << help;
    at = end;
  }
  // No further number may follow: with two places, "3. " must be absent.
  EXPECT_EQ(help.find(std::to_string(places.size() + 1) + ". ", at), std::string::npos) << help;
  EXPECT_NE(help.find("詳しくは man vororuder を参照してください．"), std::string::npos) << help;
}

}  // namespace
}  // namespace vor
