// The best a plain program can do: one command every period, on absolute deadlines of
// CLOCK_MONOTONIC, so that late wake-ups never add up. It runs at whatever scheduling it was
// started with and prints, as one line of JSON, what that was.
//   ref_sender PORT PERIOD_MS DURATION_S [COMMAND_BYTES]   (4 bytes unless told)
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "raw_port.h"
#include "scheduling_text.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: ref_sender PORT PERIOD_MS DURATION_S [COMMAND_BYTES]\n");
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
  const int fd = bench::OpenRawPort(port, 0);
  if (fd < 0) return 1;

  std::vector<unsigned char> command(static_cast<std::size_t>(command_bytes));
  for (std::size_t i = 0; i < command.size(); ++i)
    command[i] = static_cast<unsigned char>(0x12 + i);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const std::int64_t start_ns =
      static_cast<std::int64_t>(start.tv_sec) * 1'000'000'000 + start.tv_nsec;
  long sent = 0;
  for (std::int64_t k = 1; k * period_ns <= duration_ns; ++k) {
    const std::int64_t deadline = start_ns + k * period_ns;
    const timespec at{static_cast<time_t>(deadline / 1'000'000'000),
                      static_cast<long>(deadline % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
    if (write(fd, command.data(), command.size()) == static_cast<ssize_t>(command.size())) ++sent;
  }
  std::printf("{\"commands\": %ld, \"command_bytes\": %ld, \"scheduling\": \"%s\"}\n", sent,
              command_bytes, bench::SchedulingText(0).c_str());
  close(fd);
  return 0;
}
