// Writes the RAW and BIN logs of a long connection quickly, for measuring the run report:
//   report_log_generator FOLDER COMMANDS STEP_MS [exchange]
// The records are composed by the logs' own format library. The run starts at 2024-03-01
// 00:00:00, every command is 12 34 56 78 90, the device answers "OK\r\n", every 100th command
// goes unanswered and every 1000th is answered "ERR\r\n"; every 10000th tick is 0.8 Step late
// and every hour has a gap of 50 Step. With "exchange", the connection's exchange log too, each
// command line 1 to 10 of a list, its answer's first byte 2 to 4 ms after it left.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "log/exchange_columns.h"
#include "log/file_stamp.h"
#include "log/record_format.h"
#include "log/stored_form.h"

namespace {

constexpr std::size_t kFlushAt = 1 << 20;

class Log {
 public:
  explicit Log(const std::string& path) : file_(std::fopen(path.c_str(), "wb")), path_(path) {
    if (!file_) Die("cannot create");
  }
  ~Log() {
    Flush();
    if (std::fclose(file_) != 0) Die("cannot close");
  }
  std::string& Text() { return text_; }
  void MaybeFlush() {
    if (text_.size() >= kFlushAt) Flush();
  }

 private:
  void Flush() {
    if (std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size()) Die("cannot write");
    text_.clear();
  }
  [[noreturn]] void Die(const char* what) const {
    std::fprintf(stderr, "report_log_generator: %s %s\n", what, path_.c_str());
    std::exit(1);
  }
  std::FILE* file_;
  std::string path_;
  std::string text_;
};

void ClockText(std::uint64_t seconds, char (&out)[9]) {
  std::snprintf(out, sizeof out, "%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600 % 24),
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "exchange")) {
    std::fputs("usage: report_log_generator FOLDER COMMANDS STEP_MS [exchange]\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  const std::uint64_t commands = std::strtoull(argv[2], nullptr, 10);
  const double step_ms = std::strtod(argv[3], nullptr);
  if (commands == 0 || !(step_ms > 0)) {
    std::fputs("report_log_generator: COMMANDS and STEP_MS must be positive\n", stderr);
    return 2;
  }
  const std::string stamp = vor::FileStampText({2024, 3, 1, 0, 0, 0});
  Log raw(folder + "/RAW_" + stamp);
  Log bin(folder + "/BIN_" + stamp);
  raw.Text() = "#\r\n";
  std::unique_ptr<Log> exc;
  if (argc == 5) {
    exc = std::make_unique<Log>(folder + "/EXC_" + stamp);
    exc->Text() = std::string(vor::kExchangeColumns) + ",counter_hz=1000000000,latency_timer_ms=1\r\n";
  }

  const std::string command = "CMD,\x12 \x34 \x56 \x78 \x90";
  std::string ok, err;
  vor::AppendStoredForm("OK\n", ok);
  vor::AppendStoredForm("ERR\n", err);
  const std::uint64_t per_hour = static_cast<std::uint64_t>(3'600'000 / step_ms);
  double shift_ms = 0;
  std::uint64_t clock_second = UINT64_MAX;
  char clock[9] = {};
  for (std::uint64_t i = 0; i < commands; ++i) {
    if (i % 10000 == 9999) shift_ms += 0.8 * step_ms;
    if (per_hour > 0 && i % per_hour == per_hour - 1) shift_ms += 50 * step_ms;
    // A jitter of up to 3 % of Step that does not add up.
    const double elapsed_ms = static_cast<double>(i + 1) * step_ms + shift_ms +
                              static_cast<double>((i * 7919) % 31) * step_ms / 1000;
    const auto second = static_cast<std::uint64_t>(elapsed_ms / 1000);
    if (second != clock_second) {
      clock_second = second;
      ClockText(second, clock);
    }
    vor::AppendStamp(elapsed_ms, clock, raw.Text());
    raw.Text() += command;
    vor::AppendStamp(elapsed_ms, clock, bin.Text());
    if (i % 1000 == 999) {
      bin.Text() += err;
    } else if (i % 100 != 99) {
      bin.Text() += ok;
    }
    raw.MaybeFlush();
    bin.MaybeFlush();
    if (exc) {
      const auto sent_ns = static_cast<std::uint64_t>(elapsed_ms * 1e6) + 20000 + i % 997;
      const std::uint64_t answer = i % 1000 == 999 ? 4 : i % 100 != 99 ? 3 : 0;
      char row[128];
      if (answer == 0) {
        std::snprintf(row, sizeof row, "%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",,,0\r\n", i + 1, i % 10 + 1, sent_ns);
      } else {
        const std::uint64_t first = sent_ns + 2'000'000 + (i * 7919) % 2'000'003;
        std::snprintf(row, sizeof row, "%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 "\r\n",
                      i + 1, i % 10 + 1, sent_ns, first, first + 30000 + i % 13, answer);
      }
      exc->Text() += row;
      exc->MaybeFlush();
    }
  }
  return 0;
}
