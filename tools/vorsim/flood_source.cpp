/*
 * Works out how many flood bytes are due and hands out the matching stretch of the pattern. The
 * caller asks Allowance, writes what Next returns and reports the bytes taken through Sent. The
 * place in the pattern follows total_ alone, so pauses and short writes leave no break in it.
 */
#include "flood_source.h"

#include <algorithm>
#include <cmath>

#include "flood_pattern.h"

namespace vorsim {

FloodSource::FloodSource(std::optional<std::uint64_t> rate) : rate_(rate) {
  for (std::size_t i = 0; i < kMaxChunk + kFloodAlphabet.size(); ++i) pattern_ += FloodByte(i);
}

std::size_t FloodSource::Allowance(std::int64_t now_ns, std::size_t max) {
  if (!rate_) return max;
  if (!base_ns_) {
    base_ns_ = now_ns;
    sent_since_base_ = 0;
  }
  // The first byte is due at once, then one every 1/rate seconds.
  const double due =
      std::floor(static_cast<double>(*rate_) * static_cast<double>(now_ns - *base_ns_) / 1e9) + 1;
  // At 1000 bytes per second, 2.5 ms after the base, floor(2.5) + 1 = 3 are due; with 2 sent, 1 is
  // left.
  const double left = due - static_cast<double>(sent_since_base_);
  return left <= 0 ? 0 : static_cast<std::size_t>(std::min(left, static_cast<double>(max)));
}

std::int64_t FloodSource::NextDue() const {
  const double after_ns = std::ceil(static_cast<double>(sent_since_base_) * 1e9 /
                                    static_cast<double>(rate_.value_or(1)));
  return base_ns_.value_or(0) + static_cast<std::int64_t>(after_ns);
}

std::string_view FloodSource::Next(std::size_t n) const {
  return std::string_view(pattern_).substr(total_ % kFloodAlphabet.size(), std::min(n, kMaxChunk));
}

void FloodSource::Sent(std::size_t n, std::int64_t now_ns) {
  if (n == 0) return;
  if (total_ == 0) first_ns_ = now_ns;
  last_ns_ = now_ns;
  total_ += n;
  sent_since_base_ += n;
}

}  // namespace vorsim
