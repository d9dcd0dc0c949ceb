// The program sends a known list to the simulated device, which leaves every 7th command
// unanswered; the report's summary of the two logs must tell what the device saw.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/connected_fixture.h"
#include "support/generated_exchange.h"
#include "support/simulator_process.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// chromium on the PATH, or empty.
std::string FindChromium() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/chromium";
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs a shell command line; its exit status.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReportEndToEndTest : public ConnectedFixture {
 protected:
  std::string Path(const std::string& name) const { return logs.path() + "/" + name; }
  // The one log file of the folder whose name begins with prefix.
  std::string LogNamed(const std::string& prefix) const {
    for (const auto& entry : std::filesystem::directory_iterator(logs.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(".csv")) return entry.path().string();
    }
    return {};
  }
  static constexpr std::size_t kCommands = 40;
  static constexpr int kSilentEvery = 7;

  // The program sends the list to the device; then the report reads the two logs. Fills
  // seen (the simulator's JSON) and summary (the report's), leaves the page at page.html.
  void RunAndReport();

  // Waits until the received-data view has not changed for a while: the answers are in.
  void WaitForQuietReceiver() {
    std::size_t shown = view.ControlHistory(IDC_RX_VIEW).size();
    for (int round = 0; round < 40; ++round) {
      std::this_thread::sleep_for(milliseconds(250));
      const std::size_t now = view.ControlHistory(IDC_RX_VIEW).size();
      if (now == shown && now != 0) return;
      shown = now;
    }
  }

  std::string seen;
  std::string summary;
  std::string expected_summary;  // judged against expected.cmd, its page at expected.html
};

// Line feeds, NUL, 0xFF and '%' in the commands; an answer that looks like a stamp.
const std::string kAnswer = std::string("1.000000,00:00:01,\xff") + '\0' + "\r\n";

void ReportEndToEndTest::RunAndReport() {
  const std::vector<std::vector<std::uint8_t>> kinds = {
      {0x31, 0x2C, 0x0A}, {0x00, 0x25}, {0xFF}, {0x12, 0x34, 0x56, 0x78, 0x90}};
  std::vector<std::vector<std::uint8_t>> list;
  for (std::size_t i = 0; i < kCommands; ++i) list.push_back(kinds[i % kinds.size()]);

  const std::string link = Path("device");
  const std::string sim_json = Path("vorsim.json");
  // The gap that ends a command is long against the log's stamp, short against the period.
  SimulatorProcess sim({VOR_VORSIM, "--link", link, "--gap-us", "5000",
                 "--reply", "fixed:1.000000,00:00:01,\\xff\\0\\r\\n",
                 "--silent-every", std::to_string(kSilentEvery), "--json", sim_json});
  ASSERT_TRUE(sim.Running());
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(link); }, std::chrono::seconds(10)));

  SetList(list, false, false);
  ChangeSettings(dlg, [&](Settings& s) { s.port = FromUtf8(link); });
  // Long enough that an answer is logged before the next command's stamp also when a busy
  // machine holds a tick back by tens of milliseconds and the next one comes on time.
  Connect(100);
  ASSERT_TRUE(WaitFor([&] { return dlg.m_shared.Values().cmd_index == kCommands; },
                      std::chrono::seconds(60)));
  WaitForQuietReceiver();
  dlg.OnDisconnect();
  ASSERT_EQ(sim.Stop(), 0);
  seen = ReadFileBytes(sim_json);

  const std::string raw = LogNamed("RAW_");
  ASSERT_FALSE(raw.empty());
  const std::string summary_path = Path("summary.json");
  const std::string command = std::string("'") + VOR_REPORT + "' '" + raw + "' --json '" +
                              summary_path + "' -o '" + Path("page.html") + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char out[1024] = {};
  const std::size_t got = std::fread(out, 1, sizeof out - 1, pipe);
  ASSERT_EQ(pclose(pipe), 0) << std::string(out, got);
  summary = ReadFileBytes(summary_path);

  // The same logs judged against a list of the four commands that expects the device's answer
  // of each (a default): the silent ones are missing.
  std::string expectations = "#> 31,2E,30,30,30,30,30,30,2C,30,30,3A,30,30,3A,30,31,2C,FF,00,0D,0A\r\n";
  for (const auto& kind : kinds) {
    for (std::size_t i = 0; i < kind.size(); ++i) {
      char item[4];
      std::snprintf(item, sizeof item, "%02X", kind[i]);
      expectations += (i > 0 ? "," : "") + std::string(item);
    }
    expectations += "\r\n";
  }
  std::ofstream(Path("expected.cmd"), std::ios::binary) << expectations;
  const std::string judged = std::string("'") + VOR_REPORT + "' '" + raw + "' --expect '" +
                             Path("expected.cmd") + "' --json '" + Path("expected.json") + "' -o '" +
                             Path("expected.html") + "' > /dev/null 2>&1";
  ASSERT_EQ(Shell(judged), 0);
  expected_summary = ReadFileBytes(Path("expected.json"));
}

TEST_F(ReportEndToEndTest, SummaryTellsWhatTheDeviceSaw) {
  ASSERT_NO_FATAL_FAILURE(RunAndReport());
  const std::string answer_hex = "31 2E 30 30 30 30 30 30 2C 30 30 3A 30 30 3A 30 31 2C FF 00 0D 0A";
  ASSERT_EQ(JsonNumber(seen, "commands"), kCommands) << seen;
  EXPECT_EQ(JsonNumber(summary, "commands"), kCommands) << summary;
  EXPECT_EQ(JsonNumber(summary, "answer_windows"), kCommands);
  EXPECT_EQ(JsonNumber(seen, "commands_unanswered"), kCommands / kSilentEvery);
  EXPECT_EQ(JsonNumber(summary, "empty_answers"), JsonNumber(seen, "commands_unanswered"));
  EXPECT_EQ(JsonNumber(summary, "unanswered"), JsonNumber(seen, "commands_unanswered"));
  EXPECT_EQ(JsonNumber(seen, "bytes_written"), (kCommands - kCommands / kSilentEvery) * kAnswer.size());
  EXPECT_EQ(JsonNumber(summary, "bytes_received"), JsonNumber(seen, "bytes_written"));
  // The longest run of empty windows is one command: the silent ones are 7 apart.
  EXPECT_EQ(JsonNumber(summary, "empty_longest_run"), 1);
  // One distinct answer, taken byte for byte, though it looks like a stamp.
  EXPECT_NE(summary.find("\"answers\": [{\"count\": " +
                         std::to_string(kCommands - kCommands / kSilentEvery) +
                         ", \"bytes\": " + std::to_string(kAnswer.size()) + ", \"hex\": \"" +
                         answer_hex + "\""),
            std::string::npos)
      << summary;
  EXPECT_EQ(JsonNumber(summary, "other_answers"), 0);
  EXPECT_GT(JsonNumber(summary, "period_ms").value_or(0), 0);
  EXPECT_NE(summary.find("\"still_open\": false"), std::string::npos);
  for (const char* issue : {"bytes_before_first_stamp", "second_header", "cut_raw_record",
                            "cut_bin_stamp", "raw_without_stamp", "stamp_without_raw",
                            "unreadable_raw"}) {
    EXPECT_NE(summary.find(std::string("\"") + issue + "\": {\"count\": 0"), std::string::npos)
        << issue;
  }
  EXPECT_TRUE(std::filesystem::exists(Path("page.html")));
  const auto silent = static_cast<double>(kCommands / kSilentEvery);
  EXPECT_EQ(JsonNumber(expected_summary, "checked"), kCommands) << expected_summary;
  EXPECT_EQ(JsonNumber(expected_summary, "met"), kCommands - silent);
  EXPECT_EQ(JsonNumber(expected_summary, "missing"), silent);
  EXPECT_EQ(JsonNumber(expected_summary, "by_list_order"), kCommands);
  for (std::size_t record = kSilentEvery; record <= kCommands; record += kSilentEvery) {
    EXPECT_NE(expected_summary.find("{\"record\": " + std::to_string(record) + ", "), std::string::npos)
        << record << "\n" << expected_summary;
  }
}

}  // namespace
}  // namespace vor::test

namespace vor::test {
namespace {

// The headless browser's command line up to the page's arguments, with its profile in `profile`.
std::string BrowserCommand(const std::string& chromium, const std::string& profile) {
  return "timeout 120 '" + chromium + "' --headless --disable-gpu --no-first-run"
         " --disable-background-networking --disable-component-update --disable-sync"
         " --user-data-dir='" + profile + "'" + (geteuid() == 0 ? " --no-sandbox" : "") +
         " --enable-logging=stderr --v=0 ";
}

// The page of the run in a real browser: every chart drawn, nothing on the console. The page
// and a picture of it stay in the build folder.
TEST_F(ReportEndToEndTest, PageOfTheRunDrawsInABrowser) {
  const std::string chromium = FindChromium();
  ASSERT_FALSE(chromium.empty()) << "chromium is not on the PATH (scripts/setup.sh installs it)";
  ASSERT_NO_FATAL_FAILURE(RunAndReport());
  const std::string kept = VOR_REPORT_SHOTS;
  std::filesystem::create_directories(kept);
  std::filesystem::copy_file(Path("page.html"), kept + "/run.report.html",
                             std::filesystem::copy_options::overwrite_existing);

  TempFolder profile;
  const std::string browser = BrowserCommand(chromium, profile.path());
  const std::string page = "'file://" + kept + "/run.report.html'";
  ASSERT_EQ(Shell(browser + "--dump-dom " + page + " > '" + Path("dom.html") + "' 2> '" +
                  Path("console.txt") + "'"), 0) << ReadFileBytes(Path("console.txt"));
  const std::string dom = ReadFileBytes(Path("dom.html"));
  EXPECT_EQ(Occurrences(dom, "<canvas "), 3u) << dom.substr(0, 2000);
  EXPECT_EQ(Occurrences(dom, "data-drawn=\"yes\""), 3u);
  // The verdict block comes first and names the unanswered count.
  const std::size_t body = dom.find("<body>");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(dom.find("<section id=\"verdict\">"), dom.find_first_not_of(" \n", body + 6))
      << dom.substr(body, 300);
  const std::string unanswered = std::to_string(kCommands / kSilentEvery);
  EXPECT_NE(dom.find("応答のないコマンドが " + unanswered + " 件"), std::string::npos);
  EXPECT_LT(dom.find("応答のないコマンドが " + unanswered + " 件"), dom.find("</section>"));
  // Every message of the page, whatever its level, is logged as CONSOLE.
  const std::string console = ReadFileBytes(Path("console.txt"));
  EXPECT_EQ(Occurrences(console, ":CONSOLE"), 0u) << console;

  // With --expect: the page still draws, quietly, with its verdict row and its list of misses.
  std::filesystem::copy_file(Path("expected.html"), kept + "/expected.report.html",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(Shell(browser + "--dump-dom 'file://" + kept + "/expected.report.html' > '" +
                  Path("expected-dom.html") + "' 2> '" + Path("expected-console.txt") + "'"), 0);
  const std::string judged_dom = ReadFileBytes(Path("expected-dom.html"));
  EXPECT_EQ(Occurrences(judged_dom, "data-drawn=\"yes\""), 3u) << judged_dom.substr(0, 2000);
  const std::string met = std::to_string(kCommands - kCommands / kSilentEvery);
  EXPECT_LT(judged_dom.find("判定 " + std::to_string(kCommands) + "，一致 " + met), judged_dom.find("</section>"));
  EXPECT_NE(judged_dom.find("期待と違う応答 (" + unanswered + ")"), std::string::npos);
  const std::string judged_console = ReadFileBytes(Path("expected-console.txt"));
  EXPECT_EQ(Occurrences(judged_console, ":CONSOLE"), 0u) << judged_console;

  const std::string shot = kept + "/run.png";
  std::filesystem::remove(shot);
  ASSERT_EQ(Shell(browser + "--hide-scrollbars --window-size=1200,2600 --screenshot='" + shot +
                  "' " + page + " > /dev/null 2>&1"), 0);
  EXPECT_EQ(ReadFileBytes(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A generated run with its exchange log: the response-time chart too is drawn, quietly. The
// page stays in the build folder.
TEST(ReportPageInABrowser, ResponseTimesDraw) {
  const std::string chromium = FindChromium();
  ASSERT_FALSE(chromium.empty()) << "chromium is not on the PATH (scripts/setup.sh installs it)";
  TempFolder logs;
  const GeneratedRun run = WriteExchangeRun(SpreadRun(600, 3, 16'300'000, 3'000'000));
  std::ofstream(logs.path() + "/RAW_20240301140509.csv", std::ios::binary) << run.raw;
  std::ofstream(logs.path() + "/BIN_20240301140509.csv", std::ios::binary) << run.bin;
  std::ofstream(logs.path() + "/EXC_20240301140509.csv", std::ios::binary) << run.exc;
  const std::string kept = VOR_REPORT_SHOTS;
  std::filesystem::create_directories(kept);
  const std::string page = kept + "/exchange.report.html";
  ASSERT_EQ(Shell("'" + std::string(VOR_REPORT) + "' '" + logs.path() + "/RAW_20240301140509.csv' -o '" + page +
                  "' > /dev/null 2>&1"), 0);
  TempFolder profile;
  const std::string dom = logs.path() + "/dom.html";
  const std::string console = logs.path() + "/console.txt";
  ASSERT_EQ(Shell(BrowserCommand(chromium, profile.path()) + "--dump-dom 'file://" + page + "' > '" + dom +
                  "' 2> '" + console + "'"), 0) << ReadFileBytes(console);
  const std::string drawn = ReadFileBytes(dom);
  EXPECT_EQ(Occurrences(drawn, "<canvas "), 4u) << drawn.substr(0, 2000);
  EXPECT_EQ(Occurrences(drawn, "data-drawn=\"yes\""), 4u);
  EXPECT_NE(drawn.find("<canvas id=\"responses\""), std::string::npos);
  EXPECT_LT(drawn.find("USB アダプターのレイテンシタイマー (16 ms)"), drawn.find("</section>"));
  EXPECT_EQ(Occurrences(ReadFileBytes(console), ":CONSOLE"), 0u) << ReadFileBytes(console);
}

}  // namespace
}  // namespace vor::test
