/*
 * Counts the monotonic clock in nanoseconds, hence the constant frequency: 2 s and 5 ns read as
 * 2000000005.
 */
#include <time.h>

#include "platform/monotonic_counter.h"

namespace vor {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

std::int64_t ReadMonotonicCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * kNanosecondsPerSecond + now.tv_nsec;
}

std::int64_t MonotonicCounterFrequency() { return kNanosecondsPerSecond; }

}  // namespace vor
