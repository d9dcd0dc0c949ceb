// vororuder-run as a program of its own: what it refuses, each case with its status and no log
// left behind; a clean run at a pseudo-terminal, a wrong answer there, and a port that does not
// exist (under Wine the pseudo-terminal is a COM port through the serial relay); the JUnit file
// of each read back by pugixml.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/text.h"
#include "support/os_expectations.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace vor::test {
namespace {

namespace fs = std::filesystem;

// The exit status that RunProgramIn's output ends with; 0 when it names none.
int StatusOf(const std::string& output) {
  const std::string mark = "exit status ";
  const std::size_t at = output.rfind(mark);
  return at == std::string::npos ? 0 : std::stoi(output.substr(at + mark.size()));
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class RunProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Path("logs"));
    Write("settings.ini", "[Main]\nStep=10\n");
    Write("list.cmd", "# two commands\r\n01,02,03\r\n#> 4F,4B\r\n10,20\r\n");
  }

  std::string Path(const std::string& name) const { return (fs::path(folder.path()) / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Run(const std::vector<std::string>& args) const {
    return RunProgramIn(folder.path(), VOR_RUN_PROGRAM, args);
  }
  // A run of list.cmd at the pseudo-terminal, the test playing the device: it answers the first
  // command with `answer` and the second with nothing. A period long enough that the answer
  // comes within its command's window, also through Wine's relay.
  std::string RunAnswering(PtyPair& pty, const std::vector<std::uint8_t>& answer,
                           std::vector<std::uint8_t>& seen) const {
    std::string out;
    std::thread runner([&] {
      out = Run({"--list", "list.cmd", "--settings", "settings.ini", "--port", pty.SlavePath(),
                 "--step", "300", "--log-dir", "logs", "--json", "run.json", "--junit", "run.xml"});
    });
    seen = pty.ReadExactly(3, std::chrono::seconds(10));
    pty.Write(answer);
    const std::vector<std::uint8_t> second = pty.ReadExactly(2, std::chrono::seconds(10));
    seen.insert(seen.end(), second.begin(), second.end());
    runner.join();
    return out;
  }
  // Every log file under the folder.
  std::vector<std::string> Logs() const {
    std::vector<std::string> logs;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("RAW_") || name.starts_with("BIN_") || name.starts_with("EXC_")) {
        logs.push_back(entry.path().string());
      }
    }
    std::sort(logs.begin(), logs.end());
    return logs;
  }

  // The JUnit file, parsed, and its one testsuite's testcases.
  std::vector<pugi::xml_node> Testcases() {
    const pugi::xml_parse_result parsed = junit.load_file(Path("run.xml").c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    std::vector<pugi::xml_node> cases;
    for (pugi::xml_node c : junit.child("testsuite").children("testcase")) cases.push_back(c);
    return cases;
  }
  std::string SuiteCount(const char* name) const {
    return junit.child("testsuite").attribute(name).as_string();
  }

  TempFolder folder;
  pugi::xml_document junit;
};

TEST_F(RunProgramTest, BadInputEndsWithStatus2AndOneLineAndNoLog) {
  std::string long_line(20000, '1');
  std::string many_items;
  for (int i = 0; i < 256; ++i) many_items += "01,";
  std::string long_list;
  for (int i = 0; i < 2001; ++i) long_list += "01\n";
  Write("long_line.cmd", "01\n02\n" + long_line + "\n");
  Write("many_items.cmd", "01\n#> 02\n" + many_items + "\n");
  Write("long_list.cmd", long_list);
  Write("comments.cmd", "# nothing\n;to send\n#> 4F\n");
  Write("bad_expectation.cmd", "01\n#> 4F,zz\n02\n");
  Write("empty_expectation.cmd", "01\r\n#>\r\n02\r\n");
  Write("two_expectations.cmd", "01\n#> 4F\n# note\n#> 4E\n");
  Write("two_defaults.cmd", "#> 4F\n#> 4E\n01\n");
  Write("bad_within.cmd", "01\n02\n#> 4F within 20ms\n");
  Write("same_names.ini", "[Main]\nStep=10\nRAWName=LOG_\nBINName=LOG_\n");
  Write("step_zero.ini", "[Main]\nStep=0\n");
  Write("no_folder.ini", "[Main]\nStep=10\nPath=" + Path("no-such-folder") + "\n");
  fs::create_directories(Path("a-folder"));

  struct Case {
    std::vector<std::string> args;
    std::string told;  // the line names this
  };
  const std::string port = ToUtf8(kMissingPortName);
  const std::vector<std::string> run{"--settings", "settings.ini", "--port", port};
  const auto with = [&run](std::vector<std::string> args) {
    args.insert(args.begin(), run.begin(), run.end());
    return args;
  };
  std::vector<Case> cases = {
      {{}, "--list"},
      {with({"--list", "list.cmd", "--bogus"}), "--bogus"},
      {with({"--list", "list.cmd", "stray"}), "stray"},
      {with({"--list"}), "--list"},
      {with({"--list", "list.cmd", "--count", "0"}), "--count"},
      {with({"--list", "list.cmd", "--count", "5", "--once"}), "--once"},
      {with({"--list", "list.cmd", "--duration", "x"}), "--duration"},
      {with({"--list", "list.cmd", "--step", "0"}), "--step"},
      {with({"--list", "list.cmd", "--sim", "--reply", "echo", "--"}), "--sim"},
      {with({"--list", "list.cmd", "--sim", "--link", "x", "--"}), "--link"},
      {{"--list", "list.cmd", "--sim", "--answers", "list.cmd", "--"}, "--answers"},
      {with({"--list", "no-such.cmd"}), "no-such.cmd"},
      {with({"--list", "a-folder"}), "a-folder"},
      {with({"--list", "long_line.cmd"}), "3行目"},
      {with({"--list", "many_items.cmd"}), "many_items.cmd: 3行目"},
      {with({"--list", "long_list.cmd"}), "long_list.cmd: 最大読込み可能行数を超えました"},
      {with({"--list", "comments.cmd"}), "comments.cmd: コマンド行がありません"},
      {with({"--list", "bad_expectation.cmd"}), "bad_expectation.cmd: 2行目"},
      {with({"--list", "empty_expectation.cmd"}), "empty_expectation.cmd: 2行目"},
      {with({"--list", "two_expectations.cmd"}), "two_expectations.cmd: 4行目"},
      {with({"--list", "two_defaults.cmd"}), "two_defaults.cmd: 2行目"},
      {with({"--list", "bad_within.cmd"}), "bad_within.cmd: 3行目"},
      {with({"--list", "list.cmd", "--json", "-", "--junit", "-"}), "--junit"},
      {with({"--list", "list.cmd", "--log-dir", "no-such-folder"}), "no-such-folder"},
      {{"--settings", "no-such.ini", "--list", "list.cmd", "--port", port}, "no-such.ini"},
      {{"--settings", "a-folder", "--list", "list.cmd", "--port", port}, "a-folder"},
      {{"--settings", "same_names.ini", "--list", "list.cmd", "--port", port}, "RAWName"},
      {{"--settings", "step_zero.ini", "--list", "list.cmd", "--port", port}, "Step 0"},
      {{"--settings", "no_folder.ini", "--list", "list.cmd", "--port", port}, "no-such-folder"},
  };
  for (const Case& c : cases) {
    std::string what = "vororuder-run";
    for (const std::string& arg : c.args) what += " " + arg;
    const std::string out = Run(c.args);
    EXPECT_EQ(StatusOf(out), 2) << what << "\n" << out;
    const std::string told = out.substr(0, out.rfind("exit status"));
    EXPECT_EQ(Occurrences(told, "\n"), 1u) << what << "\n" << out;
    EXPECT_NE(told.find(c.told), std::string::npos) << what << "\n" << out;
    EXPECT_EQ(Logs(), std::vector<std::string>()) << what;
  }
}

TEST_F(RunProgramTest, CleanRunSendsTheListOnceAndLogsIt) {
  PtyPair pty;
  std::vector<std::uint8_t> seen;
  const std::string out = RunAnswering(pty, {0x4F, 0x4B}, seen);
  ASSERT_EQ(StatusOf(out), 0) << out;
  EXPECT_EQ(seen, (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x10, 0x20}));
  // BIN, EXC and RAW: the runner writes the exchange log always.
  const std::vector<std::string> logs = Logs();
  ASSERT_EQ(logs.size(), 3u) << out;
  const std::string bin = ReadFileBytes(logs[0]);
  const std::string exc = ReadFileBytes(logs[1]);
  const std::string raw = ReadFileBytes(logs[2]);
  EXPECT_TRUE(exc.starts_with("record,list_index,sent_ns,")) << exc;
  EXPECT_EQ(Occurrences(exc, "\r\n"), 3u) << exc;  // the header and a row per command
  EXPECT_TRUE(raw.starts_with("#\r\n")) << raw;
  EXPECT_EQ(Occurrences(raw, ",CMD,\x01 \x02 \x03"), 1u) << raw;
  EXPECT_EQ(Occurrences(raw, ",CMD,\x10 \x20"), 1u) << raw;
  EXPECT_EQ(Occurrences(raw, ",CMD,"), 2u) << raw;
  EXPECT_EQ(Occurrences(bin, ","), 4u) << bin;  // two stamp records
  EXPECT_EQ(Occurrences(bin, ",OK"), 1u) << bin;  // the first one's answer after it
  const std::string json = ReadFileBytes(Path("run.json"));
  for (const char* field : {"\"exit_status\": 0", "\"commands_planned\": 2", "\"commands_sent\": 2",
                            "\"incomplete_writes\": 0", "\"mode\": \"once\"", "\"step_ms\": 300",
                            "\"answers_met\": 1", "\"answers_not_met\": 0"}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
  }
  // One testcase a command line, none failed, each naming the logs.
  const std::vector<pugi::xml_node> cases = Testcases();
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(SuiteCount("tests"), "2");
  EXPECT_EQ(SuiteCount("failures"), "0");
  EXPECT_EQ(SuiteCount("errors"), "0");
  EXPECT_STREQ(cases[0].attribute("name").as_string(), "2行目: 01 02 03");
  EXPECT_STREQ(cases[1].attribute("name").as_string(), "4行目: 10 20");
  for (const pugi::xml_node& c : cases) {
    EXPECT_STREQ(c.attribute("classname").as_string(), "list");
    EXPECT_FALSE(c.child("failure")) << c.attribute("name").as_string();
    EXPECT_FALSE(c.child("error")) << c.attribute("name").as_string();
    const std::string named = c.child_value("system-out");
    for (const std::string& log : logs) {
      EXPECT_NE(named.find(fs::path(log).filename().string()), std::string::npos) << named;
    }
  }
  // The summary names both logs; nothing but it (and no status line at its end) follows.
  EXPECT_NE(out.find("完了しました (終了ステータス 0)"), std::string::npos) << out;
  for (const std::string& log : logs) {
    EXPECT_NE(out.find(fs::path(log).filename().string()), std::string::npos) << out;
  }
}

// The one expectation of the list not met: status 1, the answer judged by the report's rules.
TEST_F(RunProgramTest, WrongAnswerEndsWithStatus1) {
  PtyPair pty;
  std::vector<std::uint8_t> seen;
  const std::string out = RunAnswering(pty, {0x4F, 0x4C}, seen);
  EXPECT_EQ(StatusOf(out), 1) << out;
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_NE(out.find("期待した応答と違う応答がありました (終了ステータス 1)"), std::string::npos) << out;
  const std::string json = ReadFileBytes(Path("run.json"));
  for (const char* field : {"\"exit_status\": 1", "\"answers_met\": 0", "\"answers_not_met\": 1",
                            "\"wrong_bytes\": 1", "\"received_hex\": \"4F 4C\""}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
  }
  // The first line fails with the answer it got; the second, without an expectation, does not.
  const std::vector<pugi::xml_node> cases = Testcases();
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(SuiteCount("failures"), "1");
  EXPECT_EQ(SuiteCount("errors"), "0");
  const pugi::xml_node failure = cases[0].child("failure");
  ASSERT_TRUE(failure);
  EXPECT_STREQ(failure.attribute("type").as_string(), "wrong");
  EXPECT_NE(std::string(failure.child_value()).find("4F 4C"), std::string::npos) << failure.child_value();
  EXPECT_FALSE(cases[1].child("failure"));
}

TEST_F(RunProgramTest, PortThatDoesNotExistEndsWithStatus3AndNoLog) {
  const std::string out = Run({"--list", "list.cmd", "--settings", "settings.ini", "--port",
                               ToUtf8(kMissingPortName), "--log-dir", "logs", "--json", "run.json",
                               "--junit", "run.xml"});
  EXPECT_EQ(StatusOf(out), 3) << out;
  EXPECT_NE(out.find("シリアルポートを開くことが出来ませんでした"), std::string::npos) << out;
  EXPECT_EQ(Logs(), std::vector<std::string>());
  const std::string json = ReadFileBytes(Path("run.json"));
  EXPECT_NE(json.find("\"exit_status\": 3"), std::string::npos) << json;
  EXPECT_NE(json.find("\"commands_sent\": 0"), std::string::npos) << json;
  // The lines that could not run are errors, not failures.
  const std::vector<pugi::xml_node> cases = Testcases();
  ASSERT_FALSE(cases.empty());
  EXPECT_EQ(SuiteCount("failures"), "0");
  EXPECT_NE(SuiteCount("errors"), "0");
  for (const pugi::xml_node& c : cases) {
    EXPECT_FALSE(c.child("failure")) << c.attribute("name").as_string();
    EXPECT_TRUE(c.child("error")) << c.attribute("name").as_string();
  }
}

}  // namespace
}  // namespace vor::test
