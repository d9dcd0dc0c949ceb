/*
 * Counts values in a window of slots around base_ and in a hash map for those outside it. When the
 * map holds more than distinct_max_ values, Coarsen doubles the step and places everything again.
 * The window and the map's keys are in units of the step; Values turns them back.
 */
#include "interval_distribution.h"

#include <algorithm>

namespace vor::report {

IntervalDistribution::IntervalDistribution(std::size_t dense, std::size_t distinct_max)
    : dense_(dense), distinct_max_(distinct_max) {}

void IntervalDistribution::Base(std::uint64_t v) {
  // With 65536 slots and a first value of 100000, base_ becomes 67232, which leaves half the
  // window below it; a small first value starts the window at 0.
  base_ = v > dense_.size() / 2 ? v - dense_.size() / 2 : 0;
  based_ = true;
}

void IntervalDistribution::AddSparse(std::uint64_t v) {
  ++sparse_[v];
  if (sparse_.size() > distinct_max_) Coarsen();
}

void IntervalDistribution::Coarsen() {
  // Every value in steps twice as wide, the place counted in centred on their median: the
  // first value, where it was, may lie at one end of them.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> values = Values();
  ++shift_;
  // Neighbours can now coincide, as 6 and 7 both become 3 at shift 1, so the counts below are
  // added, not assigned.
  for (auto& value : values) value.first >>= shift_;
  const std::uint64_t median = ValueAtRank(values, count_, 0.5);
  const std::size_t size = dense_.size();
  base_ = median > size / 2 ? median - size / 2 : 0;
  std::fill(dense_.begin(), dense_.end(), 0);
  sparse_.clear();
  for (const auto& [v, n] : values) {
    // Unsigned: a value below base_ wraps to a huge number and goes to the map.
    if (v - base_ < size) {
      dense_[v - base_] += n;
    } else {
      sparse_[v] += n;
    }
  }
  if (sparse_.size() > distinct_max_) Coarsen();
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> IntervalDistribution::Values() const {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
  for (std::size_t i = 0; i < dense_.size(); ++i) {
    if (dense_[i] != 0) out.emplace_back((base_ + i) << shift_, dense_[i]);
  }
  for (const auto& [v, n] : sparse_) out.emplace_back(v << shift_, n);
  std::sort(out.begin(), out.end());
  return out;
}

std::uint64_t ValueAtRank(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& sorted,
                          std::uint64_t n, double q) {
  if (n == 0) return 0;
  // For (10, 1), (20, 3) and q = 0.5, n is 4 and the rank 1; seen reaches 1, then 4, so 20 is
  // returned.
  const auto rank = static_cast<std::uint64_t>(q * static_cast<double>(n - 1));
  std::uint64_t seen = 0;
  for (const auto& [value, count] : sorted) {
    seen += count;
    if (seen > rank) return value;
  }
  return sorted.empty() ? 0 : sorted.back().first;
}

}  // namespace vor::report
