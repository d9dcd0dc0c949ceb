/*
 * Checks how the settings file is found, read and applied. Most tests write a file into a
 * temporary folder, load it with LoadSettingsFile, apply its values to a DlgCore and compare the
 * resulting text with kDefaults overlaid by the expected changes. Two tables drive the reading
 * rules and the files that cannot be taken, while others hold the README example and the packaged
 * file to the same defaults. The lookup is tested on path strings and then by running a copied
 * probe program from another working directory.
 */
#include "app/settings.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/dlg_core.h"
#include "app/ini_file.h"
#include "app/text.h"
#include "platform/file_system.h"
#include "support/os_expectations.h"
#include "support/run_program.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "support/utf8_folder.h"
#include "settings_text.h"
#include "support/fake_view.h"

namespace vor {
namespace {

using Changes = std::map<std::string, std::string>;

// The settings table: keys in the order they are read, with their defaults.
const std::vector<std::pair<std::string, std::string>> kDefaults = {
    {"Port", "COM1"},  {"BR", "9600"},          {"PARITY", "0"},   {"STOPBIT", "1"},
    {"FPAR", "0"},     {"BYTESIZE", "8"},       {"Step", "1000"},  {"Path", "./"},
    {"RAWName", "RAW_"}, {"BINName", "BIN_"},   {"EXCName", ""},   {"Loglim", "20"},
    {"Logheader", "#"},
    {"Linefeed", "20"}, {"CID", "12,34,56,78,90"},
};

// Writes one "key=value" line for each entry of kDefaults, in that order, with the value from
// changes where there is one. The text is compared whole with test::SettingsText, so order and
// line ends count. Only keys in kDefaults are looked up; a key in changes that is not there has no
// effect.
std::string ExpectedText(const Changes& changes) {
  std::string text;
  for (const auto& [key, fallback] : kDefaults) {
    const auto changed = changes.find(key);
    text += key + "=" + (changed == changes.end() ? fallback : changed->second) + "\n";
  }
  return text;
}

// The window's members once start-up has applied what the file gave.
std::string AppliedText(const SettingsFile& file) {
  test::FakeView view;
  DlgCore dlg(view);
  dlg.SetStartValues();
  // The values are applied without asking WasRead, so a file that could not be taken goes the same
  // way and shows what LoadSettingsFile left in them.
  dlg.LoadSettings(file.values);
  return test::SettingsText(dlg);
}

// No file and an empty file both give the defaults but differ in WasRead: nullopt writes nothing
// and expects false, while "" writes a file of 0 bytes and expects true.
struct SettingsCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no settings file
  Changes expected;                 // members that differ from the defaults
};

// PARITY, FPAR and BYTESIZE keep the low 8 bits, so 264 (256 + 8) becomes 8 and 258 becomes 2,
// while STOPBIT keeps 264. BYTESIZE=4294967304 is 2^32 + 8 and also ends as 8; Step is unsigned,
// so -1 becomes 4294967295. A repeated section is passed over whole: BR=1 under the second [com]
// leaves BR at 9600. An integer ends at the first character that is no digit, so "1 ;odd" gives 1,
// but in a text value the semicolon stays. Invalid UTF-8 is taken byte by byte as Latin-1:
// \xED\xA0\x80 becomes í, U+00A0 and U+0080.
const SettingsCase kSettingsCases[] = {
    {"no file", std::nullopt, {}},
    {"empty file", "", {}},
    {"full file",
     "[Com]\nPort=COM3\nBR=115200\nPARITY=2\nSTOPBIT=0\nFPAR=1\nBYTESIZE=7\n"
     "[Main]\nStep=50\nPath=/var/log/vor/\nRAWName=R-\nBINName=B-\nEXCName=E-\nLoglim=64\n"
     "Logheader=時刻,コマンド\nLinefeed=16\n[Cmd]\nCID=01,02,03\n",
     {{"Port", "COM3"}, {"BR", "115200"}, {"PARITY", "2"}, {"STOPBIT", "0"}, {"FPAR", "1"},
      {"BYTESIZE", "7"}, {"Step", "50"}, {"Path", "/var/log/vor/"}, {"RAWName", "R-"},
      {"BINName", "B-"}, {"EXCName", "E-"}, {"Loglim", "64"}, {"Logheader", "時刻,コマンド"}, {"Linefeed", "16"},
      {"CID", "01,02,03"}}},
    {"names in any ASCII case", "[cOM]\nport=COM7\nbr=19200\n[MAIN]\nSTEP=5\n[cmd]\ncid=AA\n",
     {{"Port", "COM7"}, {"BR", "19200"}, {"Step", "5"}, {"CID", "AA"}}},
    {"empty values: empty text, integer default",
     "[Com]\nPort=\nBR=\n[Main]\nPath=\nLogheader=\n[Cmd]\nCID=\n",
     {{"Port", ""}, {"Path", ""}, {"Logheader", ""}, {"CID", ""}}},
    {"missing keys and sections, unknown ones ignored",
     "[Other]\nPort=COM9\n[Com]\nColour=red\nBR=4800\n",
     {{"BR", "4800"}}},
    {"low 8 bits of PARITY, FPAR, BYTESIZE",
     "[Com]\nPARITY=264\nFPAR=258\nBYTESIZE=264\nSTOPBIT=264\n",
     {{"PARITY", "8"}, {"FPAR", "2"}, {"BYTESIZE", "8"}, {"STOPBIT", "264"}}},
    {"blanks around names and values",
     "  [ Com ]  \n  Port  =  COM2  \n\tBR\t=\t2400\t\n[Main]\nRAWName = a b \n",
     {{"Port", "COM2"}, {"BR", "2400"}, {"RAWName", "a b"}}},
    {"byte-order mark, Latin-1 for invalid UTF-8",
     "\xEF\xBB\xBF[Main]\nLogheader=# 試験\nRAWName=r\xE9w_\nBINName=\xC0\xAF\xED\xA0\x80\n",
     {{"Logheader", "# 試験"}, {"RAWName", "réw_"}, {"BINName", "À¯í\xC2\xA0\xC2\x80"}}},
    {"first key and first section win",
     "[Com]\nPort=A\nPort=B\n[Main]\nStep=5\n[com]\nPort=C\nBR=1\n[Main]\nLoglim=3\n",
     {{"Port", "A"}, {"Step", "5"}}},
    {"integers that are not plain decimals",
     "[Com]\nBR=0x1C200\nPARITY=abc\nSTOPBIT=+3\nFPAR=\"2\"\nBYTESIZE=4294967304\n"
     "[Main]\nStep=-1\nLoglim=-5\nLinefeed=12abc\n",
     {{"BR", "115200"}, {"PARITY", "0"}, {"STOPBIT", "3"}, {"FPAR", "2"}, {"BYTESIZE", "8"},
      {"Step", "4294967295"}, {"Loglim", "-5"}, {"Linefeed", "12"}}},
    {"one pair of matching quotes removed",
     "[Com]\nPort=\"COM9\"\n[Main]\nPath='./logs/'\nRAWName=\"x\nBINName=\"\"\nLogheader=\" # \"\n",
     {{"Port", "COM9"}, {"Path", "./logs/"}, {"RAWName", "\"x"}, {"BINName", ""},
      {"Logheader", " # "}}},
    {"comment lines",
     "[Com]\n;Port=COM5\n  ; BR=1\n#Port=COM6\nPARITY=1 ;odd\n[Main]\nRAWName=a;b\n",
     {{"PARITY", "1"}, {"RAWName", "a;b"}}},
    {"CR LF line ends, no final line end", "[Com]\r\nPort=COM4\r\n\r\n[Cmd]\r\nCID=0A",
     {{"Port", "COM4"}, {"CID", "0A"}}},
    {"lines before any section or without =", "Port=COM8\n[Com]\nBR\nBR 300\nBYTESIZE=5\n",
     {{"BYTESIZE", "5"}}},
};

TEST(SettingsFile, ReadsEachRuleFromTheFile) {
  for (const SettingsCase& c : kSettingsCases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string ini = folder.path() + "/vororuder.ini";
    // Binary mode keeps the bytes as the case spells them; text mode on Windows would turn each \n
    // into \r\n and blur the line-end cases.
    if (c.file) std::ofstream(ini, std::ios::binary) << *c.file;
    const SettingsFile file = LoadSettingsFile(ini);
    EXPECT_EQ(AppliedText(file), ExpectedText(c.expected));
    EXPECT_EQ(file.WasRead(), c.file.has_value());
  }
}

// Both members are plain function pointers, so the lambdas in the table cannot capture anything;
// the folder and the path reach them as arguments.
struct UntakenCase {
  const char* name;
  // Makes the settings file in the folder and returns its path, or "" to skip the case.
  std::string (*make)(const std::string& folder);
  // The notice, from the file's path; nothing: no notice (a missing file).
  std::optional<std::u16string> (*notice)(const std::string& path);
};

// An array rather than a pointer, because the size cases use sizeof, which counts the closing NUL:
// 16 characters give 17. COM3 differs from the default COM1, so a file taken by mistake would
// show.
const char kSomeSettings[] = "[Com]\nPort=COM3\n";

// The error's wording comes from FileErrorText, so a case fixes which error is reported and not
// how it is worded.
std::optional<std::u16string> CannotReadNotice(const std::string& path, int error) {
  return FormatText("設定ファイルを読み込めませんでした．既定値を使用します．%s: %s", path.c_str(),
                    FileErrorText(error).c_str());
}

// A missing file is the one case without a notice, since running without a settings file is
// normal. The cases between the #ifndef lines need POSIX calls or /proc.
const UntakenCase kUntakenCases[] = {
    {"missing", [](const std::string& f) { return f + "/vororuder.ini"; },
     [](const std::string&) -> std::optional<std::u16string> { return std::nullopt; }},
    {"a folder",
     [](const std::string& f) {
       std::filesystem::create_directory(f + "/vororuder.ini");
       return f + "/vororuder.ini";
     },
     [](const std::string& p) { return CannotReadNotice(p, kErrorNotRegularFile); }},
#ifndef _WIN32
    {"a FIFO nobody writes to",
     [](const std::string& f) {
       const std::string path = f + "/vororuder.ini";
       // A plain open for reading would block on a FIFO that has no writer. If mkfifo fails, the
       // text returned names no file, so the expected notice does not come and the case fails
       // instead of passing unnoticed.
       return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string("mkfifo failed");
     },
     [](const std::string& p) { return CannotReadNotice(p, kErrorNotRegularFile); }},
    {"unreadable",
     [](const std::string& f) {
       if (::geteuid() == 0) return std::string();  // root reads it all the same
       const std::string path = f + "/vororuder.ini";
       std::ofstream(path) << kSomeSettings;
       // The permissions go last, as the file could not be opened for writing without them.
       std::filesystem::permissions(path, std::filesystem::perms::none);
       return path;
     },
     [](const std::string& p) { return CannotReadNotice(p, EACCES); }},
    {"a read that fails",
     // A regular file whose first read fails: address 0 is never mapped.
     [](const std::string&) { return std::string("/proc/self/mem"); },
     [](const std::string& p) { return CannotReadNotice(p, EIO); }},
#endif
    {"one byte larger than 1 MiB",
     [](const std::string& f) {
       const std::string path = f + "/vororuder.ini";
       // 1048576 - 17 + 2 semicolons after the 16 characters make 1048577 bytes, one over the
       // limit. They form a single comment line, so size is the only thing wrong with the content.
       std::ofstream(path) << kSomeSettings << std::string((1 << 20) - sizeof kSomeSettings + 2, ';');
       return path;
     },
     [](const std::string& p) -> std::optional<std::u16string> {
       return FormatText(
           "設定ファイルが最大サイズ(1048576 Byte)を超えています．既定値を使用します．%s",
           p.c_str());
     }},
};

TEST(SettingsFile, FileThatCannotBeTakenGivesTheDefaultsAndSaysWhy) {
  for (const UntakenCase& c : kUntakenCases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string ini = c.make(folder.path());
    // An empty path means the case cannot be set up for this user, so it is skipped and the loop
    // goes on with the rest.
    if (ini.empty()) {
      std::printf("skipped \"%s\": root reads any file\n", c.name);
      continue;
    }
    const SettingsFile file = LoadSettingsFile(ini);
    EXPECT_EQ(AppliedText(file), ExpectedText({}));
    // A case without a notice expects the empty text. This tells a missing file from one that
    // failed, as both give the defaults and a false WasRead.
    EXPECT_EQ(SettingsNotice(file), c.notice(ini).value_or(u""));
    EXPECT_FALSE(file.WasRead());
  }
}

TEST(SettingsFile, FileOfExactly1MiBIsRead) {
  test::TempFolder folder;
  const std::string ini = folder.path() + "/vororuder.ini";
  // 16 characters and 1048576 - 17 + 1 semicolons make exactly 1048576 bytes. Binary mode matters
  // here: an added \r for each line end would push the file over the limit.
  std::ofstream(ini, std::ios::binary) << kSomeSettings
                                       << std::string((1 << 20) - sizeof kSomeSettings + 1, ';');
  ASSERT_EQ(std::filesystem::file_size(ini), 1u << 20);
  const SettingsFile file = LoadSettingsFile(ini);
  EXPECT_EQ(file.error, 0);
  // COM3 shows that the content was used; the defaults alone would also come from a file refused
  // for its size.
  EXPECT_EQ(AppliedText(file), ExpectedText({{"Port", "COM3"}}));
}

// The indented block that follows the README's "## Settings file" heading, without its indent.
std::string ReadmeSettingsExample() {
  std::istringstream readme(test::ReadFileBytes(VOR_README));
  std::string line;
  // Without the heading this loop runs to the end of the file, the next one reads nothing and the
  // block stays empty, which the caller's ASSERT_FALSE reports.
  while (std::getline(readme, line) && line != "## Settings file") {
  }
  std::string block;
  bool in_block = false;
  while (std::getline(readme, line)) {
    const bool indented = line.rfind("    ", 0) == 0;
    // Text between the heading and the example is passed over, and the first line without four
    // leading spaces ends the block. That includes an empty line, so the example must not contain
    // an unindented one.
    if (in_block && !indented) break;
    if (indented) block += line.substr(4) + "\n";
    in_block = indented;
  }
  return block;
}

TEST(SettingsFile, ReadmeExampleCanBeCopiedAsWritten) {
  const std::string example = ReadmeSettingsExample();
  ASSERT_FALSE(example.empty()) << "no example after the README's settings heading";
  // Every key is written out, each with its default value.
  const IniFile ini = IniFile::Parse(example);
  for (std::size_t i = 0; i < kDefaults.size(); ++i) {
    // The section follows from the position in kDefaults: 0 to 5 are Com, 6 to 13 Main and 14 Cmd.
    // A key added to the table moves these limits.
    const char16_t* section = i < 6 ? u"Com" : i < 14 ? u"Main" : u"Cmd";
    const auto& [key, value] = kDefaults[i];
    // The fallback is a text that is no default, so a key left out of the example is noticed even
    // for EXCName, whose default is empty.
    EXPECT_EQ(ToUtf8(ini.ReadText(section, FromUtf8(key), u"(missing)")), value) << key;
  }
  test::TempFolder folder;
  const std::string path = folder.path() + "/vororuder.ini";
  std::ofstream(path, std::ios::binary) << example;
  const SettingsFile file = LoadSettingsFile(path);
  EXPECT_EQ(file.error, 0);
  EXPECT_EQ(AppliedText(file), ExpectedText({}));
}

// The commented settings file of the Windows package, with its Windows line ends, spells out
// exactly the defaults.
TEST(SettingsFile, PackagedFileHoldsTheDefaults) {
  std::ifstream packaged(VOR_PACKAGED_SETTINGS, std::ios::binary);
  ASSERT_TRUE(packaged) << VOR_PACKAGED_SETTINGS;
  std::string windows_lines;
  // getline drops the \n and each line gets \r\n back, so the content is read with Windows line
  // ends on every OS.
  for (std::string line; std::getline(packaged, line);) windows_lines += line + "\r\n";
  test::TempFolder folder;
  const std::string ini = folder.path() + "/vororuder.ini";
  std::ofstream(ini, std::ios::binary) << windows_lines;
  EXPECT_EQ(AppliedText(LoadSettingsFile(ini)), ExpectedText({}));
  // Looks for a semicolon at the start of a line after the first; the defaults alone would pass
  // without any explanation in the file.
  EXPECT_NE(windows_lines.find("\n;"), std::string::npos) << "the file explains its keys";
}

// The path is UTF-8 on every OS; Windows opens it through its wide-character calls.
TEST(SettingsFile, IsReadFromAFolderWithJapaneseCharactersAndASpace) {
  test::TempFolder folder;
  const std::string dir = folder.path() + "/設定 1";
  // The helpers take UTF-8 names, whereas a narrow string given to std::ofstream on Windows is
  // read in the system's code page.
  ASSERT_TRUE(test::CreateFolderUtf8(dir));
  ASSERT_TRUE(test::WriteFileUtf8(dir + "/ツール.ini", "[Com]\nPort=COM7\n[Main]\nPath=ログ\n"));
  const SettingsFile file = LoadSettingsFile(dir + "/ツール.ini");
  EXPECT_EQ(file.error, 0);
  EXPECT_EQ(file.values.port, u"COM7");
  EXPECT_EQ(file.values.logPath, u"ログ");
}

TEST(SettingsFile, PathIsBesideTheExecutableWithItsBaseName) {
  // Only the last extension is replaced, and only within the file name: a.b.exe gives a.b.ini, and
  // the dot in v.1 is left alone. A bare trailing dot counts as an extension, and an empty path
  // stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/vor/vororuder", "/opt/vor/vororuder.ini"},
      {"/opt/vor/a.b.exe", "/opt/vor/a.b.ini"},
      {"/opt/v.1/tool", "/opt/v.1/tool.ini"},
      {"/opt/vor/tool.", "/opt/vor/tool.ini"},
      {"tool.exe", "tool.ini"},
      {"", ""},
  };
  for (const auto& [exe, ini] : cases) {
    EXPECT_EQ(SettingsPathForExecutable(exe), ini) << exe;
  }
  // The system's own separator ends the folder too: on Windows a dot in a folder's name is not
  // the executable's extension.
  const std::string sep(1, static_cast<char>(kPathSeparator));
  EXPECT_EQ(SettingsPathForExecutable("C:" + sep + "v.1" + sep + "tool"),
            "C:" + sep + "v.1" + sep + "tool.ini");
  // Both kinds of separator in one path: the folder ends at the last of either, so v.1 stays
  // whole.
  EXPECT_EQ(SettingsPathForExecutable("C:" + sep + "v.1/a.b.exe"), "C:" + sep + "v.1/a.b.ini");
}

TEST(SettingsFile, FileIsFoundBesideTheExecutableNotInTheWorkingDirectory) {
  test::TempFolder folder;
  const std::filesystem::path root = folder.path();
  std::filesystem::create_directories(root / "run.d");
  std::filesystem::create_directories(root / "work");
  const std::filesystem::path program = root / "run.d" / test::kProbeProgramName;
  // The lookup goes by the running program's own path, so the probe is copied to give it a folder
  // and a name of the test's choosing.
  std::filesystem::copy_file(VOR_SETTINGS_PROBE, program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  // Files the lookup must not take: in the working directory, or named after the whole name.
  const std::string whole_name = std::string(test::kProbeProgramName) + ".ini";
  for (const std::string& name : {std::string("a.b.ini"), whole_name, std::string("a.ini"),
                                  std::string("settings_probe.ini")}) {
    // Port=WRONG is in every decoy, so taking one shows up in the compared text.
    std::ofstream(root / "work" / name) << "[Com]\nPort=WRONG\n";
  }
  std::ofstream(root / "run.d" / whole_name) << "[Com]\nPort=WRONG\n";
  // This is the name that cutting at the first dot would give, instead of at the last.
  std::ofstream(root / "run.d" / "a.ini") << "[Com]\nPort=WRONG\n";

  // The probe's members, without its tip and notice; no file of the user's own comes first.
  const test::ScopedEnvironment config("XDG_CONFIG_HOME", (root / "no-config").string());
  const auto members = [&] {
    // The probe starts in work, away from its own folder, and each call is a new process that
    // looks for the file again. The output is cut at "Tip=", leaving the lines ExpectedText
    // writes.
    const std::string out = test::RunProgramIn((root / "work").string(), program.string());
    return out.substr(0, out.find("Tip="));
  };
  // This must run before a.b.ini exists: with only decoys around, the defaults show that none was
  // taken. The second run then differs by that one file.
  EXPECT_EQ(members(), ExpectedText({}));

  std::ofstream(root / "run.d" / "a.b.ini") << "[Com]\nPort=COM5\n[Main]\nStep=250\n";
  EXPECT_EQ(members(), ExpectedText({{"Port", "COM5"}, {"Step", "250"}}));
}

}  // namespace
}  // namespace vor
