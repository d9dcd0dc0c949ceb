/*
 * Chooses round bar edges for a range of values, then sorts counted values into them. EdgesOver
 * aligns the edges to multiples of the width, and CountInBars relies on the first edge, width and
 * number it returns.
 */
#include "bars.h"

#include <algorithm>
#include <cmath>

namespace vor::report {
namespace {

// 1, 2 or 5 times a power of ten, at least `at_least`.
std::uint64_t RoundWidth(std::uint64_t at_least) {
  // 3 gives 5, 23 gives 50, and 0 gives 1.
  for (std::uint64_t decade = 1;; decade *= 10) {
    for (const std::uint64_t m : {1, 2, 5}) {
      if (m * decade >= at_least) return m * decade;
    }
  }
}

// Division in C++ truncates toward zero; this rounds down, so -7 / 5 gives -2 and negative values
// land in the bar below zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

// From -7 to 12 with step 1 and 5 bars: 20 / 5 = 4 rounds up to width 5, the edges start at -10,
// the last bar at 10, and 5 bars result.
BarEdges EdgesOver(std::int64_t low, std::int64_t high, std::uint64_t step, double bars) {
  BarEdges e;
  e.width = static_cast<std::int64_t>(std::max<std::uint64_t>(
      step, RoundWidth(static_cast<std::uint64_t>(std::ceil(static_cast<double>(high - low + 1) / bars)))));
  e.first = FloorDiv(low, e.width) * e.width;
  const std::int64_t last = FloorDiv(high, e.width) * e.width;
  e.bars = static_cast<std::size_t>((last - e.first) / e.width + 1);
  return e;
}

BarCounts CountInBars(const BarEdges& edges, const CountedValues& values, std::int64_t offset) {
  BarCounts c;
  c.bars.resize(edges.bars);
  // The end is exclusive: a value equal to it counts as above.
  const std::int64_t end = edges.first + static_cast<std::int64_t>(edges.bars) * edges.width;
  for (const auto& [v, count] : values) {
    const std::int64_t d = static_cast<std::int64_t>(v) - offset;
    if (d < edges.first) {
      c.below += count;
    } else if (d >= end) {
      c.above += count;
    } else {
      c.bars[static_cast<std::size_t>((d - edges.first) / edges.width)] += count;
    }
  }
  return c;
}

}  // namespace vor::report
