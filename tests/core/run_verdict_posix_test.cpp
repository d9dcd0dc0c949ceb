// The runner's verdict against vororuder-sim --answers, both real processes: the exit status,
// the JSON's counts against what the simulator did, and the JUnit file read back by pugixml
// element by element.
#include <signal.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/runner_process.h"
#include "support/simulator_process.h"
#include "support/temp_folder.h"

namespace vor::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Three lines, each with an expectation the simulator answers from.
constexpr char kList[] = "01,02,03\n#> 4F,4B,0D,0A\n10,20,30\n#> 06,??\n40,50,60\n#> 02,??,03 within 500\n";
const char* const kCaseNames[3] = {"1行目: 01 02 03", "3行目: 10 20 30", "5行目: 40 50 60"};

// The numbers of a JSON array field such as the simulator writes.
std::vector<std::uint64_t> JsonNumbers(const std::string& json, const std::string& name) {
  std::vector<std::uint64_t> numbers;
  const std::size_t at = json.find("\"" + name + "\": [");
  if (at == std::string::npos) return numbers;
  std::size_t from = json.find('[', at) + 1;
  const std::size_t end = json.find(']', from);
  while (from < end) {
    std::size_t used = 0;
    numbers.push_back(std::stoull(json.substr(from, end - from), &used));
    from = json.find_first_not_of(", ", from + used);
  }
  return numbers;
}

std::string Property(const pugi::xml_node& node, const std::string& name) {
  return node.child("properties").find_child_by_attribute("property", "name", name.c_str())
      .attribute("value").as_string();
}

class RunVerdictTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Path("logs"));
    std::ofstream(Path("settings.ini"), std::ios::binary) << "[Com]\nBR=115200\n[Main]\nStep=10\n";
    std::ofstream(Path("list.cmd"), std::ios::binary) << kList;
  }
  std::string Path(const std::string& name) const { return folder.path() + "/" + name; }

  void StartSimulator(std::vector<std::string> options) {
    options.insert(options.begin(), {VOR_VORSIM, "--link", Path("device"), "--json", Path("sim.json"),
                                     "--answers", Path("list.cmd"), "--command-bytes", "3"});
    sim = std::make_unique<SimulatorProcess>(options);
    ASSERT_TRUE(sim->Running());
    ASSERT_TRUE(WaitForLink(Path("device")));
  }
  std::vector<std::string> RunArgs(std::vector<std::string> more) const {
    std::vector<std::string> args{"--list", Path("list.cmd"), "--settings", Path("settings.ini"),
                                  "--log-dir", Path("logs"), "--json", Path("run.json"),
                                  "--junit", Path("run.xml")};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // The JUnit file, parsed; its one testsuite.
  pugi::xml_node Suite() {
    const pugi::xml_parse_result parsed = junit.load_file(Path("run.xml").c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    return junit.child("testsuite");
  }
  // The report's figures within the run's JSON say the logs end cleanly.
  static void ExpectCompleteLogs(const std::string& run) {
    for (const char* issue : {"cut_raw_record", "cut_bin_stamp", "raw_without_stamp",
                              "stamp_without_raw", "second_header"}) {
      EXPECT_NE(run.find(std::string("\"") + issue + "\": {\"count\": 0"), std::string::npos)
          << issue << "\n" << run;
    }
  }

  TempFolder folder;
  std::unique_ptr<SimulatorProcess> sim;
  pugi::xml_document junit;
};

// Every 7th answer changed and every 10th command unanswered: status 1, the report's counts
// are what the simulator did, and each line's testcase fails with the first five of its own.
TEST_F(RunVerdictTest, WrongAndMissingAnswersFailTheirLines) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator({"--wrong-every", "7", "--silent-every", "10", "--delay-ms", "2:1"}));
  const std::string out = RunProgramIn(folder.path(), VOR_RUN_PROGRAM,
                                       RunArgs({"--port", Path("device"), "--count", "60"}));
  ASSERT_NE(out.find("exit status 1"), std::string::npos) << out;
  ASSERT_EQ(sim->Stop(), 0);
  const std::string seen = ReadFileBytes(Path("sim.json"));
  const std::string run = ReadFileBytes(Path("run.json"));
  ASSERT_EQ(JsonNumber(seen, "commands"), 60) << seen;
  const std::vector<std::uint64_t> changed = JsonNumbers(seen, "changed_commands");
  ASSERT_FALSE(changed.empty()) << seen;
  std::set<std::uint64_t> silent;
  for (std::uint64_t c = 10; c <= 60; c += 10) silent.insert(c);
  ASSERT_EQ(JsonNumber(seen, "commands_unanswered"), static_cast<double>(silent.size())) << seen;

  const auto changed_count = static_cast<double>(changed.size());
  const auto silent_count = static_cast<double>(silent.size());
  EXPECT_EQ(JsonNumber(run, "exit_status"), 1);
  EXPECT_EQ(JsonNumber(run, "answers_not_met"), changed_count + silent_count) << run;
  EXPECT_EQ(JsonNumber(run, "answers_met"), 60 - changed_count - silent_count);
  EXPECT_EQ(JsonNumber(run, "checked"), 60);
  EXPECT_EQ(JsonNumber(run, "wrong_bytes"), changed_count);
  EXPECT_EQ(JsonNumber(run, "missing"), silent_count);
  EXPECT_EQ(JsonNumber(run, "too_late"), 0);
  ExpectCompleteLogs(run);
  // The exchange log was written, and the judge took the answers' times from it: every
  // "within" judged, every first byte after the device's shortest delay.
  EXPECT_EQ(JsonNumber(run, "within_not_timed"), 0);
  EXPECT_EQ(JsonNumber(run, "joined"), 60);
  EXPECT_EQ(JsonNumber(run, "answered"), 60 - silent_count);
  EXPECT_GE(JsonNumber(run, "first_byte_p50_ms").value_or(0), 1.0) << run;
  EXPECT_NE(out.find("応答時間:     最初のバイトまで p50 "), std::string::npos) << out;

  // What each line was made to fail with, by record.
  std::map<std::size_t, std::map<std::uint64_t, std::string>> made;
  for (const std::uint64_t c : changed) made[(c - 1) % 3][c] = "wrong";
  for (const std::uint64_t c : silent) made[(c - 1) % 3][c] = "missing";

  const pugi::xml_node suite = Suite();
  EXPECT_STREQ(suite.attribute("tests").as_string(), "3");
  EXPECT_EQ(suite.attribute("failures").as_uint(), made.size());
  EXPECT_STREQ(suite.attribute("errors").as_string(), "0");
  EXPECT_EQ(Property(suite, "exit_status"), "1");
  std::size_t line = 0;
  for (const pugi::xml_node test : suite.children("testcase")) {
    SCOPED_TRACE(line);
    ASSERT_LT(line, 3u);
    EXPECT_STREQ(test.attribute("name").as_string(), kCaseNames[line]);
    EXPECT_STREQ(test.attribute("classname").as_string(), "list");
    EXPECT_EQ(Property(test, "sent"), "20");
    EXPECT_EQ(Property(test, "checked"), "20");
    const std::map<std::uint64_t, std::string>& failed = made[line];
    std::size_t wrong = 0;
    for (const auto& [record, kind] : failed) wrong += kind == "wrong";
    EXPECT_EQ(Property(test, "wrong"), std::to_string(wrong));
    EXPECT_EQ(Property(test, "missing"), std::to_string(failed.size() - wrong));
    EXPECT_EQ(Property(test, "met"), std::to_string(20 - failed.size()));
    EXPECT_FALSE(test.child("error"));
    const pugi::xml_node failure = test.child("failure");
    EXPECT_EQ(static_cast<bool>(failure), !failed.empty());
    if (failure) {
      EXPECT_EQ(std::string(failure.attribute("type").as_string()), failed.begin()->second);
      // The first five, in order, each naming its record.
      const std::string text = failure.text().as_string();
      std::size_t from = 0;
      std::size_t shown = 0;
      for (const auto& [record, kind] : failed) {
        if (shown++ == 5) break;
        from = text.find(" 記録 " + std::to_string(record) + ": 期待 ", from);
        EXPECT_NE(from, std::string::npos) << record << "\n" << text;
        if (from == std::string::npos) break;
      }
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                static_cast<std::ptrdiff_t>(std::min<std::size_t>(failed.size(), 5) + (failed.size() > 5)));
    }
    const std::string logs = test.child("system-out").text().as_string();
    EXPECT_NE(logs.find("[[ATTACHMENT|"), std::string::npos) << logs;
    EXPECT_NE(logs.find("RAW_"), std::string::npos) << logs;
    EXPECT_NE(logs.find("BIN_"), std::string::npos) << logs;
    EXPECT_NE(logs.find("EXC_"), std::string::npos) << logs;
    ++line;
  }
  EXPECT_EQ(line, 3u);
  EXPECT_NE(out.find("期待した応答: 判定 60，"), std::string::npos) << out;
}

// --sim with the list as its device: every answer met, status 0, no failure anywhere.
TEST_F(RunVerdictTest, AnswersAllMetEndWithStatus0) {
  const std::string out = RunProgramIn(
      folder.path(), VOR_RUN_PROGRAM,
      RunArgs({"--count", "9", "--html", Path("run.html"), "--sim", "--delay-ms", "1", "--"}));
  ASSERT_EQ(out.find("exit status"), std::string::npos) << out;
  const std::string run = ReadFileBytes(Path("run.json"));
  EXPECT_EQ(JsonNumber(run, "answers_met"), 9) << run;
  EXPECT_EQ(JsonNumber(run, "answers_not_met"), 0);
  EXPECT_NE(run.find("\"result\": \"done\""), std::string::npos);
  const pugi::xml_node suite = Suite();
  EXPECT_STREQ(suite.attribute("tests").as_string(), "3");
  EXPECT_STREQ(suite.attribute("failures").as_string(), "0");
  EXPECT_STREQ(suite.attribute("errors").as_string(), "0");
  std::size_t cases = 0;
  for (const pugi::xml_node test : suite.children("testcase")) {
    EXPECT_FALSE(test.child("failure")) << cases;
    EXPECT_FALSE(test.child("error")) << cases;
    EXPECT_EQ(Property(test, "met"), "3");
    ++cases;
  }
  EXPECT_EQ(cases, 3u);
  // The page is the report's, with the answers judged.
  const std::string page = ReadFileBytes(Path("run.html"));
  EXPECT_NE(page.find("期待した応答"), std::string::npos);
}

// The first answer not met ends the run there: status 1, far fewer commands than planned, and
// the logs end cleanly.
TEST_F(RunVerdictTest, StopOnFailEndsAtTheFirstAnswerNotMet) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator({"--wrong-every", "5"}));
  const std::string out = RunProgramIn(
      folder.path(), VOR_RUN_PROGRAM, RunArgs({"--port", Path("device"), "--count", "100000", "--stop-on-fail"}));
  EXPECT_NE(out.find("exit status 1"), std::string::npos) << out;
  EXPECT_NE(out.find("(--stop-on-fail)"), std::string::npos) << out;
  const std::string run = ReadFileBytes(Path("run.json"));
  EXPECT_LT(JsonNumber(run, "commands_sent").value_or(1e9), 1000) << run;
  EXPECT_GE(JsonNumber(run, "answers_not_met").value_or(0), 1) << run;
  EXPECT_GE(JsonNumber(run, "wrong_bytes").value_or(0), 1) << run;
  ExpectCompleteLogs(run);
}

// A run that cannot finish, the device gone or the run interrupted, is an error of the line
// that was due, not a failure of the answers.
TEST_F(RunVerdictTest, RunThatCannotFinishIsAnErrorInTheJunitFile) {
  struct Case {
    bool interrupt;  // else the device goes away
    int status;
    const char* type;
    const char* told;
  };
  for (const Case& c : {Case{false, 3, "device gone", "が応答しなくなりました"},
                        Case{true, 4, "interrupted", "中断要求を受けました"}}) {
    SCOPED_TRACE(c.type);
    fs::remove_all(Path("logs"));
    fs::create_directories(Path("logs"));
    ASSERT_NO_FATAL_FAILURE(StartSimulator({}));
    RunnerProcess runner(folder.path(), VOR_RUN_PROGRAM,
                         RunArgs({"--port", Path("device"), "--duration", "120"}));
    ASSERT_TRUE(runner.Running());
    // A few command records in the RAW log.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t records = 0;
    while (records < 8 && std::chrono::steady_clock::now() < until) {
      for (const auto& entry : fs::directory_iterator(Path("logs"))) {
        if (!entry.path().filename().string().starts_with("RAW_")) continue;
        const std::string raw = ReadFileBytes(entry.path().string());
        records = 0;
        for (std::size_t at = raw.find(",CMD,"); at != std::string::npos; at = raw.find(",CMD,", at + 1)) ++records;
      }
      std::this_thread::sleep_for(milliseconds(20));
    }
    ASSERT_GE(records, 8u) << runner.Err();
    if (c.interrupt) {
      runner.Signal(SIGINT);
    } else {
      sim->Stop();
    }
    EXPECT_EQ(runner.Wait(), c.status) << runner.Err();
    sim.reset();
    const pugi::xml_node suite = Suite();
    EXPECT_STREQ(suite.attribute("tests").as_string(), "3");
    EXPECT_EQ(Property(suite, "exit_status"), std::to_string(c.status));
    EXPECT_EQ(Property(suite, "interrupted"), c.interrupt ? "true" : "false");
    // The line due when the run ended is the error, even where answers before the end were
    // missed because the device went quiet before it went away.
    const std::size_t due = std::stoul(Property(suite, "commands_sent")) % 3;
    std::size_t errors = 0;
    std::size_t index = 0;
    for (const pugi::xml_node test : suite.children("testcase")) {
      EXPECT_EQ(static_cast<bool>(test.child("error")), index++ == due) << ReadFileBytes(Path("run.xml"));
      if (const pugi::xml_node error = test.child("error")) {
        ++errors;
        EXPECT_STREQ(error.attribute("type").as_string(), c.type);
        EXPECT_NE(std::string(error.attribute("message").as_string()).find(c.told), std::string::npos);
      }
    }
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(suite.attribute("errors").as_uint(), errors);
    const std::string run = ReadFileBytes(Path("run.json"));
    EXPECT_NE(run.find(std::string("\"error_type\": \"") + c.type + "\""), std::string::npos) << run;
    ExpectCompleteLogs(run);
  }
}

// A run that never connects still tells the CI server why: every line an error when the port
// does not open, one error of the run when the list cannot be read.
TEST_F(RunVerdictTest, RunThatNeverConnectsIsAnErrorOfEveryLine) {
  std::ofstream(Path("bad.cmd"), std::ios::binary) << "01\n#> 4F,zz\n";
  struct Case {
    std::string list;
    int status;
    const char* type;
    std::vector<std::string> names;  // of the testcases
  };
  const std::vector<Case> cases = {
      {Path("list.cmd"), 3, "port", {kCaseNames[0], kCaseNames[1], kCaseNames[2]}},
      {Path("bad.cmd"), 2, "bad input", {"vororuder-run"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string out = RunProgramIn(folder.path(), VOR_RUN_PROGRAM,
                                         {"--list", c.list, "--settings", Path("settings.ini"), "--port",
                                          Path("no-such-port"), "--junit", Path("run.xml")});
    EXPECT_NE(out.find("exit status " + std::to_string(c.status)), std::string::npos) << out;
    const pugi::xml_node suite = Suite();
    EXPECT_EQ(suite.attribute("tests").as_uint(), c.names.size());
    EXPECT_EQ(suite.attribute("errors").as_uint(), c.names.size());
    EXPECT_STREQ(suite.attribute("failures").as_string(), "0");
    std::vector<std::string> names;
    for (const pugi::xml_node test : suite.children("testcase")) {
      names.push_back(test.attribute("name").as_string());
      EXPECT_STREQ(test.child("error").attribute("type").as_string(), c.type);
      EXPECT_FALSE(std::string(test.child("error").attribute("message").as_string()).empty());
    }
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace vor::test
