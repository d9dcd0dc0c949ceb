#pragma once
// Values counted by value in bounded memory (the intervals of a run in µs, response times in
// ns): exact while they take at most distinct_max distinct values (a run's jitter spreads its
// intervals over far fewer, since the log stamps whole microseconds), otherwise in steps that
// double until they fit, the step stated with the figures.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vor::report {

class IntervalDistribution {
 public:
  static constexpr std::size_t kDistinctMax = std::size_t{1} << 18;
  // Values near the first one are counted in place; the rest by hash.
  static constexpr std::size_t kDense = std::size_t{1} << 16;
  explicit IntervalDistribution(std::size_t dense = kDense, std::size_t distinct_max = kDistinctMax);
  void Add(std::uint64_t value) {
    ++count_;
    const std::uint64_t v = value >> shift_;
    if (!based_) Base(v);
    if (v - base_ < dense_.size()) {
      ++dense_[v - base_];
    } else {
      AddSparse(v);
    }
  }
  // Asks the processor for the place value will be counted in, some time before Add(value):
  // values spread wider than its caches would otherwise wait for memory at each count.
  void Prefetch(std::uint64_t value) const {
    const std::uint64_t v = (value >> shift_) - base_;
    if (v < dense_.size()) __builtin_prefetch(&dense_[v], 1);
  }
  std::uint64_t Count() const { return count_; }
  // 1 while exact; every value lies within [v, v + Step()) of the one counted.
  std::uint64_t Step() const { return std::uint64_t{1} << shift_; }
  // Every value counted (the lower end of its step) with its count, in ascending order.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> Values() const;

 private:
  void Base(std::uint64_t v);
  void AddSparse(std::uint64_t v);
  void Coarsen();
  std::vector<std::uint64_t> dense_;
  std::uint64_t base_ = 0;
  bool based_ = false;
  std::unordered_map<std::uint64_t, std::uint64_t> sparse_;
  std::size_t distinct_max_;
  int shift_ = 0;
  std::uint64_t count_ = 0;
};

// The value at 0-based rank floor(q × (n − 1)) of sorted (value, count) pairs holding n values.
std::uint64_t ValueAtRank(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& sorted,
                          std::uint64_t n, double q);

}  // namespace vor::report
