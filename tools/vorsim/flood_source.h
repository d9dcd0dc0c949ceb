#pragma once
// The flood: the pattern bytes, paced to a rate or as fast as the device end takes them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorsim {

class FloodSource {
 public:
  // rate: bytes per second; none for as fast as possible.
  static constexpr std::size_t kMaxChunk = 16384;

  explicit FloodSource(std::optional<std::uint64_t> rate);

  // No flooding for a while (the device end is closed): pacing starts afresh on resuming, so no
  // burst makes up for the pause.
  void Pause() { base_ns_.reset(); }
  // How many bytes may go out at now_ns, at most `max`.
  std::size_t Allowance(std::int64_t now_ns, std::size_t max);
  // When a paced flood with no allowance left may send its next byte.
  std::int64_t NextDue() const;
  // The next n (at most kMaxChunk) bytes of the pattern; they count as sent only through Sent.
  std::string_view Next(std::size_t n) const;
  void Sent(std::size_t n, std::int64_t now_ns);

  std::uint64_t total() const { return total_; }
  // Seconds from the first byte written to the last.
  double active_seconds() const { return total_ ? (last_ns_ - first_ns_) / 1e9 : 0; }

 private:
  std::optional<std::uint64_t> rate_;
  std::string pattern_;  // kMaxChunk bytes from every starting point of one cycle
  std::optional<std::int64_t> base_ns_;
  std::uint64_t sent_since_base_ = 0;
  std::uint64_t total_ = 0;
  std::int64_t first_ns_ = 0;
  std::int64_t last_ns_ = 0;
};

}  // namespace vorsim
