#pragma once
// Where the periodic timer lays its grid of deadlines.
#include <chrono>

namespace vor {

// The first point at or after `now` half-way between two whole milliseconds of the clock. On a
// virtual machine, deadlines within about 0.1 ms of a whole millisecond of CLOCK_MONOTONIC were
// woken late several times as often as those half-way between; with whole-millisecond periods
// from this point every deadline lies half-way.
inline std::chrono::steady_clock::time_point GridStart(std::chrono::steady_clock::time_point now) {
  using namespace std::chrono_literals;
  const auto half = std::chrono::floor<std::chrono::milliseconds>(now) + 500us;
  return half >= now ? half : half + 1ms;
}

}  // namespace vor
