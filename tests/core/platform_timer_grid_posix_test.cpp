// The timer's grid lies half-way between whole milliseconds.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/posix/timer_grid.h"

namespace vor {
namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;
using TimePoint = std::chrono::steady_clock::time_point;

// Grid points are 0.5 ms, 1.5 ms, 2.5 ms and so on; a time between two points goes up to the later
// one, never back.
TEST(TimerGrid, StartsAtTheNextHalfMillisecond) {
  struct Case {
    // Finer than start, so a case can lie 1 ns past a point: 10.500001 ms must give 11.5 ms, which
    // cutting to microseconds first would miss.
    nanoseconds now;
    microseconds start;
  };
  const Case cases[] = {
      {microseconds(10'200), microseconds(10'500)},
      {microseconds(10'500), microseconds(10'500)},  // already on it
      {microseconds(10'500) + nanoseconds(1), microseconds(11'500)},
      {microseconds(10'999) + nanoseconds(999), microseconds(11'500)},
      {nanoseconds(0), microseconds(500)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridStart(TimePoint(c.now)), TimePoint(c.start)) << c.now.count() << " ns";
}

}  // namespace
}  // namespace vor
