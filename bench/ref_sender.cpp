// The best a plain program can do: one 4-byte command every period, on absolute deadlines of
// CLOCK_MONOTONIC, so that late wake-ups never add up.
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "raw_port.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ref_sender PORT PERIOD_MS DURATION_S\n");
    return 2;
  }
  const std::string port = argv[1];
  const std::int64_t period_ns = static_cast<std::int64_t>(std::atof(argv[2]) * 1e6);
  const std::int64_t duration_ns = static_cast<std::int64_t>(std::atof(argv[3]) * 1e9);
  if (period_ns <= 0 || duration_ns <= 0) {
    std::fprintf(stderr, "ref_sender: period and duration must be positive\n");
    return 2;
  }
  const int fd = bench::OpenRawPort(port, 0);
  if (fd < 0) return 1;

  const unsigned char command[4] = {0x12, 0x34, 0x56, 0x78};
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
    if (write(fd, command, sizeof command) == static_cast<ssize_t>(sizeof command)) ++sent;
  }
  std::printf("ref_sender: %ld commands\n", sent);
  close(fd);
  return 0;
}
