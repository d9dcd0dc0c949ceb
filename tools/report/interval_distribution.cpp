#include "interval_distribution.h"

#include <algorithm>

namespace vor::report {

IntervalDistribution::IntervalDistribution(std::size_t dense, std::size_t distinct_max)
    : dense_(dense), distinct_max_(distinct_max) {}

void IntervalDistribution::Base(std::uint64_t v) {
  base_ = v > dense_.size() / 2 ? v - dense_.size() / 2 : 0;
  based_ = true;
}

void IntervalDistribution::AddSparse(std::uint64_t v) {
  ++sparse_[v];
  if (sparse_.size() > distinct_max_) Coarsen();
}

void IntervalDistribution::Coarsen() {
  ++shift_;
  const std::size_t size = dense_.size();
  std::vector<std::uint64_t> dense(size);
  const std::uint64_t base = base_ >> 1;
  std::unordered_map<std::uint64_t, std::uint64_t> sparse;
  const auto put = [&](std::uint64_t v, std::uint64_t n) {
    if (v - base < size) {
      dense[v - base] += n;
    } else {
      sparse[v] += n;
    }
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (dense_[i] != 0) put((base_ + i) >> 1, dense_[i]);
  }
  for (const auto& [v, n] : sparse_) put(v >> 1, n);
  dense_.swap(dense);
  sparse_.swap(sparse);
  base_ = base;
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
  const auto rank = static_cast<std::uint64_t>(q * static_cast<double>(n - 1));
  std::uint64_t seen = 0;
  for (const auto& [value, count] : sorted) {
    seen += count;
    if (seen > rank) return value;
  }
  return sorted.empty() ? 0 : sorted.back().first;
}

}  // namespace vor::report
