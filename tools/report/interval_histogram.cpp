/*
 * Counts values in one array of buckets, found by IndexOf on the way in and turned back into a
 * value by MiddleOf on the way out. The two mirror each other, so a change to the bucket layout
 * must be made in both. Index order is value order, which lets Quantile add up counts from the
 * bottom and Buckets return sorted values.
 */
#include "interval_histogram.h"

#include <algorithm>
#include <bit>

namespace vor::report {
namespace {

constexpr std::uint64_t kExact = 4096;
constexpr std::uint64_t kHalf = kExact / 2;
constexpr int kShiftMax = 52;

std::size_t IndexOf(std::uint64_t v) {
  if (v < kExact) return static_cast<std::size_t>(v);
  const int shift = std::min(static_cast<int>(std::bit_width(v)) - 12, kShiftMax);
  const std::uint64_t top = std::min<std::uint64_t>(v >> shift, kExact - 1);
  // 10000 has 14 bits: shift 2, top 2500, index 4096 + 2048 + 452 = 6596. MiddleOf turns this into
  // 10001.5, the middle of 10000 to 10003.
  return static_cast<std::size_t>(kExact + (shift - 1) * kHalf + (top - kHalf));
}

double MiddleOf(std::size_t index) {
  if (index < kExact) return static_cast<double>(index);
  const std::size_t shift = (index - kExact) / kHalf + 1;
  const std::uint64_t top = (index - kExact) % kHalf + kHalf;
  const double low = static_cast<double>(top << shift);
  return low + static_cast<double>((std::uint64_t{1} << shift) - 1) / 2.0;
}

}  // namespace

// The largest 64-bit value lands in the last bucket, index 110591.
IntervalHistogram::IntervalHistogram() : counts_(kExact + kShiftMax * kHalf) {}

void IntervalHistogram::Add(std::uint64_t us) {
  ++counts_[IndexOf(us)];
  ++count_;
}

double IntervalHistogram::Quantile(double q) const {
  if (count_ == 0) return 0;
  // Rounded down: with four values q = 0.5 gives rank 1, the second lowest.
  const auto rank = static_cast<std::uint64_t>(q * static_cast<double>(count_ - 1));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    seen += counts_[i];
    if (seen > rank) return MiddleOf(i);
  }
  return MiddleOf(counts_.size() - 1);
}

std::uint64_t IntervalHistogram::CountAbove(double limit_us) const {
  std::uint64_t above = 0;
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    // A bucket counts whole or not at all: 10000 is above a limit of 10001, as its middle is
    // 10001.5.
    if (counts_[i] != 0 && MiddleOf(i) > limit_us) above += counts_[i];
  }
  return above;
}

std::vector<std::pair<double, std::uint64_t>> IntervalHistogram::Buckets() const {
  std::vector<std::pair<double, std::uint64_t>> out;
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    if (counts_[i] != 0) out.emplace_back(MiddleOf(i), counts_[i]);
  }
  return out;
}

std::vector<std::pair<double, std::uint64_t>> IntervalHistogram::DistancesFrom(double centre) const {
  std::vector<std::pair<double, std::uint64_t>> out = Buckets();
  for (auto& [value, count] : out) value = value > centre ? value - centre : centre - value;
  // Values below centre now run backwards. 90 and 110 around 100 stay two entries of distance 10.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace vor::report
