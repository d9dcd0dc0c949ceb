// vororuder-run against vororuder-sim on a pseudo-terminal, both real processes: a clean run whose
// logs hold what the device saw, a device that goes away, a termination request in the middle of
// a flood, and --sim.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/runner_process.h"
#include "support/scoped_environment.h"
#include "support/simulator_process.h"
#include "support/temp_folder.h"

namespace vor::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

bool WaitFor(const std::function<bool()>& done, milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class RunAgainstSimulatorTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Path("logs"));
    std::ofstream(Path("settings.ini"), std::ios::binary) << "[Com]\nBR=115200\n[Main]\nStep=10\n";
    std::ofstream(Path("list.cmd"), std::ios::binary) << "01,02,03\n#> 4F,4B,0D,0A\n10,20,30\n40,50,60\n";
  }
  std::string Path(const std::string& name) const { return folder.path() + "/" + name; }

  // The simulator at Path("device"), up and waiting.
  void StartSimulator(std::vector<std::string> options) {
    options.insert(options.begin(), {VOR_VORSIM, "--link", Path("device"), "--json", Path("sim.json")});
    sim = std::make_unique<SimulatorProcess>(options);
    ASSERT_TRUE(sim->Running());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(Path("device")); }, milliseconds(10000)));
  }
  std::vector<std::string> RunArgs(std::vector<std::string> more) const {
    std::vector<std::string> args{"--list", Path("list.cmd"), "--settings", Path("settings.ini"),
                                  "--log-dir", Path("logs"), "--json", Path("run.json")};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string Log(const std::string& prefix) const {
    for (const auto& entry : fs::directory_iterator(Path("logs"))) {
      if (entry.path().filename().string().starts_with(prefix)) return entry.path().string();
    }
    return {};
  }
  // The report's figures of the run's logs: the one judge of them.
  std::string Report() const {
    const std::string out = RunProgramIn(folder.path(), VOR_REPORT,
                                         {Log("RAW_"), "--json", Path("report.json"), "-o", Path("report.html")});
    EXPECT_EQ(out.find("exit status"), std::string::npos) << out;
    return ReadFileBytes(Path("report.json"));
  }
  // The logs end cleanly: nothing cut short, every stamp with its record. (A flood may come
  // before the first command: its bytes precede the first stamp.)
  static void ExpectCompleteLogs(const std::string& report) {
    for (const char* issue : {"cut_raw_record", "cut_bin_stamp", "raw_without_stamp",
                              "stamp_without_raw", "second_header"}) {
      EXPECT_NE(report.find(std::string("\"") + issue + "\": {\"count\": 0"), std::string::npos)
          << issue << "\n" << report;
    }
    EXPECT_NE(report.find("\"still_open\": false"), std::string::npos);
  }

  TempFolder folder;
  std::unique_ptr<SimulatorProcess> sim;
};

TEST_F(RunAgainstSimulatorTest, CleanRunLogsWhatTheDeviceSaw) {
  // Every command is 3 bytes and its CRC: the device tells them apart also when two come close.
  ASSERT_NO_FATAL_FAILURE(StartSimulator({"--reply", "fixed:OK\\r\\n", "--command-bytes", "5"}));
  const std::string out = RunProgramIn(folder.path(), VOR_RUN_PROGRAM,
                                       RunArgs({"--port", Path("device"), "--count", "30", "--crc"}));
  ASSERT_EQ(out.find("exit status"), std::string::npos) << out;
  ASSERT_EQ(sim->Stop(), 0);
  const std::string seen = ReadFileBytes(Path("sim.json"));
  const std::string run = ReadFileBytes(Path("run.json"));
  const std::string report = Report();
  EXPECT_EQ(JsonNumber(seen, "commands"), 30) << seen;
  EXPECT_EQ(JsonNumber(run, "commands_sent"), 30) << run;
  EXPECT_EQ(JsonNumber(run, "exit_status"), 0) << run;
  EXPECT_EQ(JsonNumber(report, "commands"), 30) << report;
  // Every answer is in the BIN log, the last command's too.
  EXPECT_EQ(JsonNumber(report, "bytes_received"), JsonNumber(seen, "bytes_written"));
  EXPECT_EQ(JsonNumber(seen, "bytes_written"), 30 * 4);
  EXPECT_EQ(JsonNumber(seen, "bytes_received"), 30 * 5);
  ExpectCompleteLogs(report);
  EXPECT_NE(report.find("\"bytes_before_first_stamp\": {\"count\": 0"), std::string::npos);
  EXPECT_EQ(Occurrences(ReadFileBytes(Log("RAW_")), ",CMD,"), 30u);
  EXPECT_NE(out.find(Log("RAW_")), std::string::npos) << out;
  EXPECT_NE(out.find(Log("BIN_")), std::string::npos) << out;
}

// The list carries its own device: the simulator answers each line with its expectation and
// changes every 7th answer; the report judging the logs against the same list finds each of
// those at its record, in the last fixed byte of its line's answer, and nothing else.
TEST_F(RunAgainstSimulatorTest, ReportFindsEveryWrongAnswerOfTheDeviceAtItsRecord) {
  std::ofstream(Path("list.cmd"), std::ios::binary)
      << "01,02,03\n#> 4F,4B,0D,0A\n10,20,30\n#> 06,??\n40,50,60\n#> 02,??,03 within 500\n";
  ASSERT_NO_FATAL_FAILURE(StartSimulator(
      {"--answers", Path("list.cmd"), "--wrong-every", "7", "--command-bytes", "5"}));
  const std::string out = RunProgramIn(folder.path(), VOR_RUN_PROGRAM,
                                       RunArgs({"--port", Path("device"), "--count", "45", "--crc", "--step", "100"}));
  ASSERT_NE(out.find("exit status 1"), std::string::npos) << out;
  ASSERT_EQ(sim->Stop(), 0);
  const std::string seen = ReadFileBytes(Path("sim.json"));
  ASSERT_EQ(JsonNumber(seen, "commands"), 45) << seen;
  ASSERT_EQ(JsonNumber(seen, "answers_changed"), 6) << seen;
  const std::string report_out = RunProgramIn(
      folder.path(), VOR_REPORT,
      {Log("RAW_"), "--expect", Path("list.cmd"), "--json", Path("report.json"), "-o", Path("report.html")});
  EXPECT_EQ(report_out.find("exit status"), std::string::npos) << report_out;
  const std::string report = ReadFileBytes(Path("report.json"));
  ExpectCompleteLogs(report);
  EXPECT_EQ(JsonNumber(report, "checked"), 45) << report;
  // A machine loaded enough to hold an answer past the next command's stamp makes it a late
  // answer, truly: it is judged too late, never missing or wrong.
  EXPECT_EQ(JsonNumber(report, "met").value_or(0) + JsonNumber(report, "too_late").value_or(0), 39);
  EXPECT_EQ(JsonNumber(report, "too_late"), JsonNumber(report, "late_answers"));
  EXPECT_EQ(JsonNumber(report, "wrong_bytes"), 6);
  EXPECT_EQ(JsonNumber(report, "missing"), 0);
  EXPECT_EQ(JsonNumber(report, "with_crc"), 45);
  // The runner writes the exchange log beside the others: line 5's "within" is judged from it.
  EXPECT_EQ(JsonNumber(report, "within_not_timed"), 0);
  EXPECT_NE(report.find("\"exchange_file\": \""), std::string::npos);
  const std::size_t last_fixed[3] = {3, 0, 2};
  std::size_t from = 0;
  for (const int record : {7, 14, 21, 28, 35, 42}) {
    SCOPED_TRACE(record);
    const std::string entry = "{\"record\": " + std::to_string(record) + ", ";
    from = report.find(entry, from);
    ASSERT_NE(from, std::string::npos) << report;
    const std::string miss = report.substr(from, report.find('}', from) - from);
    const std::size_t line = static_cast<std::size_t>(record - 1) % 3;
    EXPECT_NE(miss.find("\"list_line\": " + std::to_string(2 * line + 1) + ", "), std::string::npos) << miss;
    EXPECT_NE(miss.find("\"verdict\": \"wrong_bytes\""), std::string::npos) << miss;
    EXPECT_NE(miss.find("\"first_difference\": " + std::to_string(last_fixed[line])), std::string::npos) << miss;
  }
  EXPECT_NE(seen.find("\"changed_commands\": [7, 14, 21, 28, 35, 42]"), std::string::npos) << seen;
}

TEST_F(RunAgainstSimulatorTest, DeviceThatGoesAwayEndsWithStatus3AndCompleteLogs) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator({"--reply", "fixed:OK\\r\\n", "--gap-us", "2000"}));
  RunnerProcess runner(folder.path(), VOR_RUN_PROGRAM, RunArgs({"--port", Path("device"), "--duration", "120"}));
  ASSERT_TRUE(runner.Running());
  // Some commands have reached the RAW log.
  ASSERT_TRUE(WaitFor([&] { return Occurrences(ReadFileBytes(Log("RAW_")), ",CMD,") >= 5; },
                      milliseconds(20000)));
  sim->Stop();
  EXPECT_EQ(runner.Wait(), 3) << runner.Err();
  EXPECT_NE(runner.Err().find("が応答しなくなりました"), std::string::npos) << runner.Err();
  EXPECT_EQ(runner.Out(), "");
  const std::string run = ReadFileBytes(Path("run.json"));
  const std::string report = Report();
  EXPECT_NE(run.find("\"result\": \"port failed\""), std::string::npos) << run;
  EXPECT_EQ(JsonNumber(report, "commands"), JsonNumber(run, "commands_sent")) << run << report;
  ExpectCompleteLogs(report);
}

TEST_F(RunAgainstSimulatorTest, TerminationInAFloodEndsWithStatus4AndCompleteLogs) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator({"--reply", "flood:max", "--flood-after-ms", "50"}));
  RunnerProcess runner(folder.path(), VOR_RUN_PROGRAM, RunArgs({"--port", Path("device"), "--step", "1",
                                               "--duration", "120", "--json", "-"}));
  ASSERT_TRUE(runner.Running());
  ASSERT_TRUE(WaitFor(
      [&] {
        std::error_code none;
        const auto size = fs::file_size(Log("BIN_"), none);
        return !none && size > (1u << 20);
      },
      milliseconds(30000)));
  runner.Signal(SIGTERM);
  const auto signalled = std::chrono::steady_clock::now();
  EXPECT_EQ(runner.Wait(), 4) << runner.Err();
  // At once: the teardown's bounded waits, no more.
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5));
  sim->Stop();
  const std::string run = runner.Out();  // --json -
  EXPECT_NE(run.find("\"result\": \"interrupted\""), std::string::npos) << run;
  EXPECT_NE(run.find("\"interrupted\": true"), std::string::npos) << run;
  EXPECT_NE(runner.Err().find("中断されました (interrupted)"), std::string::npos) << runner.Err();
  const std::string report = Report();
  EXPECT_EQ(JsonNumber(report, "commands"), JsonNumber(run, "commands_sent")) << run << report;
  EXPECT_GT(JsonNumber(report, "bytes_received").value_or(0), 1u << 20);
  ExpectCompleteLogs(report);
}

// The window's own settings file of the user, not one named after the runner; the options win.
TEST_F(RunAgainstSimulatorTest, SettingsAreTheWindowsOverriddenByTheOptions) {
  ASSERT_NO_FATAL_FAILURE(StartSimulator({"--reply", "fixed:OK\\r\\n"}));
  const std::string user_file = Path("config/vororuder/vororuder.ini");
  fs::create_directories(Path("config/vororuder"));
  std::ofstream(user_file, std::ios::binary)
      << "[Com]\nPort=" << Path("device") << "\n[Main]\nStep=10\nPath=" << Path("logs") << "\n";
  const ScopedEnvironment config("XDG_CONFIG_HOME", Path("config"));
  const std::string out = RunProgramIn(folder.path(), VOR_RUN_PROGRAM, {"--list", Path("list.cmd")});
  EXPECT_EQ(out.find("exit status"), std::string::npos) << out;
  EXPECT_NE(out.find("設定ファイル: " + user_file), std::string::npos) << out;
  EXPECT_NE(out.find("Step 10 ms"), std::string::npos) << out;
  EXPECT_FALSE(Log("RAW_").empty());
  const std::string missing = RunProgramIn(folder.path(), VOR_RUN_PROGRAM,
                                           {"--list", Path("list.cmd"), "--port", Path("none")});
  EXPECT_NE(missing.find("exit status 3"), std::string::npos) << missing;
}

// A device that reads nothing: once the line's buffer is full, a write times out part of the way
// (after 12 ms a byte and 144 ms), and the run goes on, or with --stop-on-fail ends there.
TEST_F(RunAgainstSimulatorTest, WriteThatDoesNotGoOutWholeEndsWithStatus3) {
  std::string line = "00";
  for (int i = 1; i < 255; ++i) line += ",FF";
  std::ofstream(Path("long.cmd"), std::ios::binary) << line << "\n";
  PtyPair pty;
  for (const bool stop : {true, false}) {
    std::vector<std::string> args{"--list", Path("long.cmd"), "--settings", Path("settings.ini"),
                                  "--log-dir", Path("logs"), "--port", pty.SlavePath(),
                                  "--step", "1", stop ? "--count" : "--duration",
                                  stop ? "100000" : "5"};
    if (stop) args.push_back("--stop-on-fail");
    const std::string out = RunProgramIn(folder.path(), VOR_RUN_PROGRAM, args);
    EXPECT_NE(out.find("exit status 3"), std::string::npos) << out;
    EXPECT_NE(out.find(stop ? "(--stop-on-fail)" : "送信しきれなかったコマンド: "), std::string::npos)
        << out;
    EXPECT_NE(out.find("リストの1行目: 送信に失敗しました．"), std::string::npos) << out;
  }
}

TEST_F(RunAgainstSimulatorTest, SimStartsTheDeviceOfItsOwn) {
  const std::string out = RunProgramIn(
      folder.path(), VOR_RUN_PROGRAM,
      RunArgs({"--sim", "--reply", "fixed:OK\\r\\n", "--command-bytes", "3", "--", "--count", "8"}));
  ASSERT_EQ(out.find("exit status"), std::string::npos) << out;
  EXPECT_NE(out.find("vorsim: 8 command(s)"), std::string::npos) << out;
  // The list is the device's: line 1 is answered as its "#>" line expects (8 commands of 3
  // lines: 3 of line 1), the others by the reply rule.
  EXPECT_NE(out.find("from the list    3 answered"), std::string::npos) << out;
  const std::string run = ReadFileBytes(Path("run.json"));
  EXPECT_NE(run.find("\"sim\": true"), std::string::npos) << run;
  const std::string report = Report();
  EXPECT_EQ(JsonNumber(report, "commands"), 8);
  EXPECT_EQ(JsonNumber(report, "bytes_received"), 8 * 4);
  // The simulator's folder went with it.
  const std::string port = run.substr(run.find("\"port\": \"") + 9);
  EXPECT_FALSE(fs::exists(fs::path(port.substr(0, port.find('"'))).parent_path()));
}

}  // namespace
}  // namespace vor::test
