#pragma once
// The stamp tails of a log follow one another in time: a tail whose clock text is the last good
// one's needs only its own punctuation and decimals checked, the rest as the format says; its
// decimals are read as one word.
#include <bit>
#include <cstdint>
#include <cstring>

#include "log/record_format.h"

namespace vor::report {

// The six decimals of a stamp tail ".dddddd," as microseconds, all in one word: first the
// digits' values, then pairs of them, then the three pairs.
inline std::int64_t StampDecimalsUs(const char* tail) {
  static_assert(kElapsedDecimals == 6 && std::endian::native == std::endian::little,
                "six decimals after the '.', read little-endian");
  std::uint64_t word = 0;
  std::memcpy(&word, tail, sizeof word);
  word = ((word >> 8) & 0x0000FFFFFFFFFFFFull) - 0x0000303030303030ull;
  word = (word * 10 + (word >> 8)) & 0x000000FF00FF00FFull;
  return static_cast<std::int64_t>((word & 0xFF) * 10000 + ((word >> 16) & 0xFF) * 100 + (word >> 32));
}

class StampTails {
 public:
  // Whether the kStampTailSize bytes at p are a stamp tail (IsStampTail).
  bool Is(const char* p) {
    // ".dddddd," as one word: the digits' high nibbles 3, their low ones at most 9.
    std::uint64_t head = 0;
    std::memcpy(&head, p, sizeof head);
    constexpr std::uint64_t kDigitBytes = 0x00FFFFFFFFFFFF00ull;
    constexpr std::uint64_t kPunctuation = 0x2C0000000000002Eull;  // ',' ... '.', little-endian
    const std::uint64_t high = head & (kDigitBytes & 0xF0F0F0F0F0F0F0F0ull);
    const std::uint64_t low = head & (kDigitBytes & 0x0F0F0F0F0F0F0F0Full);
    constexpr std::size_t kClock = 1 + kElapsedDecimals + 1;
    if ((head & ~kDigitBytes) != kPunctuation || high != (kDigitBytes & 0x3030303030303030ull) ||
        ((low + (kDigitBytes & 0x0606060606060606ull)) & 0xF0F0F0F0F0F0F0F0ull) != 0 ||
        p[kClock + kClockTextSize] != ',') {
      return false;
    }
    std::uint64_t clock = 0;
    std::memcpy(&clock, p + kClock, sizeof clock);
    if (known_ && clock == clock_) return true;
    if (!IsStampTail(p)) return false;
    clock_ = clock;
    known_ = true;
    return true;
  }

 private:
  std::uint64_t clock_ = 0;  // the clock text's bytes as one word
  static_assert(std::endian::native == std::endian::little, "the words are read little-endian");
  static_assert(kClockTextSize == sizeof(std::uint64_t) && kElapsedDecimals == 6,
                "a clock text and the decimals between '.' and ',' fill a word each");
  bool known_ = false;
};

}  // namespace vor::report
