// The program's core against the simulated device answering from the list's expectations, late
// and now and then wrong on purpose; the report of the three logs must find every wrong answer
// at its record and give response times within what the device and the line took.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "core/connected_fixture.h"
#include "support/run_program.h"
#include "support/simulator_process.h"

namespace vor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What the pseudo-terminals and the wake-ups add to an answer's time on this machine, measured
// while the run goes on, so under the same load: commands sent from a thread of the test's
// process to a simulated device of its own that answers after a fixed delay, each answer's time
// less that delay; the largest.
class LineDelayProbe {
 public:
  explicit LineDelayProbe(const std::string& folder)
      : list_(folder + "/probe.cmd"), link_(folder + "/probe") {
    std::ofstream(list_, std::ios::binary) << "01,02,03\r\n#> 4F,4B,0D,0A\r\n";
    sim_.emplace(std::vector<std::string>{VOR_VORSIM, "--link", link_, "--answers", list_,
                                          "--delay-ms", std::to_string(kDelay.count())});
    EXPECT_TRUE(WaitForLink(link_));
    fd_ = OpenRawDeviceEnd(link_);
    EXPECT_GE(fd_, 0);
    if (fd_ >= 0) thread_ = std::thread([this] { Run(); });
  }
  // Ends the trials; the largest addition seen, in ns.
  std::int64_t Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    EXPECT_EQ(sim_->Stop(), 0);
    EXPECT_GE(trials_, 100) << "too few trials to stand for the run";
    return largest_;
  }

 private:
  static constexpr milliseconds kDelay{3};

  void Run() {
    while (!stop_) {
      const std::uint8_t command[] = {0x01, 0x02, 0x03};
      const Clock::time_point sent = Clock::now();
      if (write(fd_, command, sizeof command) != static_cast<ssize_t>(sizeof command)) return;
      std::size_t got = 0;
      std::uint8_t answer[4];
      while (got < sizeof answer) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 5000) != 1) return;
        const ssize_t n = read(fd_, answer + got, sizeof answer - got);
        if (n <= 0) return;
        got += static_cast<std::size_t>(n);
      }
      const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - sent - kDelay);
      largest_ = std::max<std::int64_t>(largest_, took.count());
      ++trials_;
      // The device tells commands apart by a gap.
      std::this_thread::sleep_for(milliseconds(2));
    }
  }

  std::string list_, link_;
  std::optional<SimulatorProcess> sim_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::int64_t largest_ = 0;  // the thread's until it has been joined
  int trials_ = 0;
};

std::vector<std::uint64_t> Numbers(const std::string& text, const std::regex& pattern) {
  std::vector<std::uint64_t> numbers;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
       ++it) {
    numbers.push_back(std::stoull((*it)[1]));
  }
  return numbers;
}

class ExchangeReportEndToEnd : public ConnectedFixture {};

TEST_F(ExchangeReportEndToEnd, WrongAnswersAreFoundAtTheirRecordsAndResponseTimesAreTheDevices) {
  // Four kinds of line, each with its expectation (the first by the default): exact bytes, a
  // prefix, exact bytes again, a silence.
  const std::vector<std::vector<std::uint8_t>> kinds = {{0x01, 0x02, 0x03}, {0x02, 0x10}, {0x05}, {0x07, 0x08}};
  const char* const expectations[] = {nullptr, "#> 06,*", nullptr, "#> -"};
  constexpr std::size_t kCommands = 100;
  std::string list_text = "#> 4F,4B,0D,0A within 20\r\n";
  std::vector<std::vector<std::uint8_t>> list;
  for (std::size_t i = 0; i < kCommands; ++i) {
    const auto& kind = kinds[i % kinds.size()];
    list.push_back(kind);
    for (std::size_t b = 0; b < kind.size(); ++b) {
      char item[4];
      std::snprintf(item, sizeof item, "%02X", kind[b]);
      list_text += (b > 0 ? "," : "") + std::string(item);
    }
    list_text += "\r\n";
    if (const char* e = expectations[i % kinds.size()]) list_text += std::string(e) + "\r\n";
  }
  const std::string list_path = logs.path() + "/list.cmd";
  std::ofstream(list_path, std::ios::binary) << list_text;

  const std::string link = logs.path() + "/device";
  const std::string sim_json = logs.path() + "/vorsim.json";
  SimulatorProcess sim({VOR_VORSIM, "--link", link, "--answers", list_path, "--delay-ms", "3:1",
                        "--wrong-every", "5", "--json", sim_json});
  ASSERT_TRUE(sim.Running());
  ASSERT_TRUE(WaitForLink(link));
  ChangeSettings(dlg, [&](Settings& s) {
    s.port = FromUtf8(link);
    s.excName = u"EXC_";
  });
  SetList(list, false, false);
  LineDelayProbe probe(logs.path());
  // Answers of 2 to 4 ms, so each comes before the next command goes out also when a busy
  // machine holds a tick back by tens of milliseconds and the next one comes on time.
  Connect(100);
  ASSERT_TRUE(WaitFor([&] { return view.Control(IDC_CMD_LINE) == FromUtf8(std::to_string(kCommands)); },
                      std::chrono::seconds(60)));
  dlg.OnDisconnect();
  const std::int64_t line_delay_ns = probe.Stop();
  ASSERT_EQ(sim.Stop(), 0);
  const std::string seen = ReadFileBytes(sim_json);
  const std::optional<double> delay_min_ms = JsonNumber(seen, "answer_delay_min_ms");
  const std::optional<double> delay_max_ms = JsonNumber(seen, "answer_delay_max_ms");
  ASSERT_TRUE(delay_min_ms && delay_max_ms) << seen;
  const std::size_t changed_at = seen.find("\"changed_commands\"");
  ASSERT_NE(changed_at, std::string::npos) << seen;
  const std::vector<std::uint64_t> changed = Numbers(
      seen.substr(changed_at, seen.find(']', changed_at) - changed_at + 1), std::regex(R"((\d+)[,\]])"));
  ASSERT_FALSE(changed.empty()) << seen;

  std::string raw;
  for (const auto& entry : std::filesystem::directory_iterator(logs.path())) {
    if (entry.path().filename().string().starts_with("RAW_")) raw = entry.path().string();
  }
  const std::string json_path = logs.path() + "/report.json";
  const std::string out = RunProgramIn(logs.path(), VOR_REPORT,
                                       {raw, "--expect", list_path, "--json", json_path, "-o", "page.html"});
  const std::string json = ReadFileBytes(json_path);
  ASSERT_FALSE(json.empty()) << out;

  // Every command was judged; the wrong ones are the device's changed answers, at their records.
  const std::string judged = json.substr(json.find("\"expected_answers\""));
  EXPECT_EQ(JsonNumber(judged, "checked"), kCommands) << judged;
  EXPECT_EQ(JsonNumber(judged, "wrong_bytes"), changed.size());
  EXPECT_EQ(JsonNumber(judged, "met"), kCommands - changed.size());
  EXPECT_EQ(JsonNumber(judged, "missing"), 0);
  EXPECT_EQ(JsonNumber(judged, "too_late"), 0);
  const std::string misses = judged.substr(0, judged.find(']'));
  EXPECT_EQ(Numbers(misses, std::regex(R"(\{"record": (\d+),)")), changed);
  const std::regex wrong(R"("verdict": "wrong_bytes")");
  EXPECT_EQ(static_cast<std::size_t>(std::distance(
                std::sregex_iterator(misses.begin(), misses.end(), wrong), std::sregex_iterator())),
            changed.size());

  // Response times from the exchange log: never below the shortest delay the device drew (its
  // delay runs from when it had read the command, after the write returned), and, for all but
  // a tenth of the answers, beyond its longest delay by no more than what the line adds here
  // (a stall of the machine may hold a few answers back beyond any bound).
  const std::string times = json.substr(json.find("\"response_times\""));
  EXPECT_EQ(JsonNumber(times, "records"), kCommands) << times;
  EXPECT_EQ(JsonNumber(times, "answered"), kCommands - kCommands / kinds.size());
  const double resolution_ns = JsonNumber(times, "resolution_ns").value_or(1e9);
  const double lowest_ns = *delay_min_ms * 1e6 - resolution_ns;
  const double highest_ns = *delay_max_ms * 1e6 + resolution_ns + static_cast<double>(line_delay_ns);
  for (const char* q : {"p50", "p90", "p99", "max"}) {
    for (const char* which : {"first_byte_", "last_byte_"}) {
      const std::string name = std::string(which) + q + "_ns";
      const std::optional<double> ns = JsonNumber(times, name);
      ASSERT_TRUE(ns) << name;
      EXPECT_GE(*ns, lowest_ns) << name;
      if (std::string(q) == "p50" || std::string(q) == "p90") {
        EXPECT_LE(*ns, highest_ns) << name;
      }
    }
  }
}

}  // namespace
}  // namespace vor::test
