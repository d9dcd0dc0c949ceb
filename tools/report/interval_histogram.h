#pragma once
// Counts of values in microseconds in bounded memory: exact below 4096, above that within
// 1/2048 of the value.
#include <cstdint>
#include <utility>
#include <vector>

namespace vor::report {

class IntervalHistogram {
 public:
  IntervalHistogram();
  void Add(std::uint64_t us);
  std::uint64_t Count() const { return count_; }
  // The value at rank q (0 to 1) of the sorted values, its bucket's middle.
  double Quantile(double q) const;
  // How many values lie above the limit (bucket middles compared).
  std::uint64_t CountAbove(double limit_us) const;
  // The distances of the values from `centre`, sorted, with their counts.
  std::vector<std::pair<double, std::uint64_t>> DistancesFrom(double centre) const;
  // (bucket middle, count) of every bucket that holds a value.
  std::vector<std::pair<double, std::uint64_t>> Buckets() const;

 private:
  std::vector<std::uint64_t> counts_;
  std::uint64_t count_ = 0;
};

}  // namespace vor::report
