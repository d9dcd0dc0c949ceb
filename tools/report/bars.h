#pragma once
// A histogram's bars of one round width over the middle of a distribution, with what lies
// below the first and above the last counted apart.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vor::report {

using CountedValues = std::vector<std::pair<std::uint64_t, std::uint64_t>>;  // sorted, value and count

struct BarEdges {
  std::int64_t first = 0;  // the first bar's lower edge
  std::int64_t width = 1;  // 1, 2 or 5 times a power of ten, at least the values' step
  std::size_t bars = 0;
};

// Bars from low to high inclusive, about `bars` of them.
BarEdges EdgesOver(std::int64_t low, std::int64_t high, std::uint64_t step, double bars);

struct BarCounts {
  std::vector<std::uint64_t> bars;
  std::uint64_t below = 0;
  std::uint64_t above = 0;
};

// The values, each less `offset`, in the bars.
BarCounts CountInBars(const BarEdges& edges, const CountedValues& values, std::int64_t offset = 0);

}  // namespace vor::report
