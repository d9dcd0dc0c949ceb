/*
 * Reads the performance counter and its ticks per second; a difference of readings divided by the
 * frequency gives seconds.
 */
#include <windows.h>

#include "platform/monotonic_counter.h"

namespace vor {

std::int64_t ReadMonotonicCounter() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::int64_t MonotonicCounterFrequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

}  // namespace vor
