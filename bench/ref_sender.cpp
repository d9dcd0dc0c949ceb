// The best a plain program can do: one command every period, on absolute deadlines of
// CLOCK_MONOTONIC, so that late wake-ups never add up. It runs at whatever scheduling it was
// started with. A reader thread of its own reads the device's answers in a blocking loop, at the
// scheduling of the program's receiver (the normal policy, a short time slice), so that it faces
// the same device as the program; --no-reader leaves the answers unread. It prints, as one line
// of JSON, what it sent and read and at what scheduling.
//   ref_sender PORT PERIOD_MS DURATION_S [COMMAND_BYTES] [--no-reader]   (4 bytes unless told)
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/short_time_slice.h"
#include "raw_port.h"
#include "scheduling_text.h"

namespace {

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SleepUntil(std::int64_t deadline_ns) {
  const timespec at{static_cast<time_t>(deadline_ns / 1'000'000'000),
                    static_cast<long>(deadline_ns % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

// Reads until told to stop; a read returns at the first byte, or after 0.1 s without one.
class AnswerReader {
 public:
  explicit AnswerReader(int fd) : thread_([this, fd] { Run(fd); }) {}
  void Stop() {
    stop_.store(true);
    thread_.join();
  }
  std::uint64_t bytes() const { return bytes_; }
  const std::string& scheduling() const { return scheduling_; }

 private:
  void Run(int fd) {
    // As the program's receiver: the normal policy (whatever the sender was started with).
    vor::RequestShortTimeSlice();
    scheduling_ = bench::SchedulingText(0);
    char buffer[4096];
    while (!stop_.load()) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) bytes_ += static_cast<std::uint64_t>(n);
    }
  }

  std::atomic<bool> stop_{false};
  std::uint64_t bytes_ = 0;
  std::string scheduling_;
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool reader = !(argc > 1 && std::strcmp(argv[argc - 1], "--no-reader") == 0);
  if (!reader) --argc;
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: ref_sender PORT PERIOD_MS DURATION_S [COMMAND_BYTES] [--no-reader]\n");
    return 2;
  }
  const std::string port = argv[1];
  const std::int64_t period_ns = static_cast<std::int64_t>(std::atof(argv[2]) * 1e6);
  const std::int64_t duration_ns = static_cast<std::int64_t>(std::atof(argv[3]) * 1e9);
  const long command_bytes = argc == 5 ? std::atol(argv[4]) : 4;
  if (period_ns <= 0 || duration_ns <= 0 || command_bytes <= 0 || command_bytes > 4096) {
    std::fprintf(stderr, "ref_sender: period, duration and size (at most 4096) must be positive\n");
    return 2;
  }
  const int fd = bench::OpenRawPort(port, reader ? 1 : 0);
  if (fd < 0) return 1;

  std::vector<unsigned char> command(static_cast<std::size_t>(command_bytes));
  for (std::size_t i = 0; i < command.size(); ++i)
    command[i] = static_cast<unsigned char>(0x12 + i);
  std::unique_ptr<AnswerReader> answers;
  if (reader) answers = std::make_unique<AnswerReader>(fd);
  const std::int64_t start_ns = NowNs();
  long sent = 0;
  for (std::int64_t k = 1; k * period_ns <= duration_ns; ++k) {
    SleepUntil(start_ns + k * period_ns);
    if (write(fd, command.data(), command.size()) == static_cast<ssize_t>(command.size())) ++sent;
  }
  std::string read_fields;
  if (answers) {
    // The answer to the last command is on its way.
    SleepUntil(NowNs() + 50'000'000);
    answers->Stop();
    read_fields = ", \"answer_bytes\": " + std::to_string(answers->bytes()) +
                  ", \"reader_scheduling\": \"" + answers->scheduling() + "\"";
  }
  std::printf("{\"commands\": %ld, \"command_bytes\": %ld, \"scheduling\": \"%s\"%s}\n", sent,
              command_bytes, bench::SchedulingText(0).c_str(), read_fields.c_str());
  close(fd);
  return 0;
}
