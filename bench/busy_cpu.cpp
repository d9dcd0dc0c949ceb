// A busy process for the benchmark: spins on the processor it was started on (taskset) without
// sleeping or making system calls, and ends by itself after the given seconds.
//   busy_cpu SECONDS
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

double Seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);  // vDSO: no system call
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc == 2 ? std::atof(argv[1]) : 0;
  if (!(seconds > 0) || seconds > 3600) {
    std::fprintf(stderr, "usage: busy_cpu SECONDS (at most 3600)\n");
    return 2;
  }
  const double end = Seconds() + seconds;
  volatile unsigned long spins = 0;
  while (Seconds() < end) {
    for (int i = 0; i < 10000; ++i) spins = spins + 1;
  }
  return 0;
}
