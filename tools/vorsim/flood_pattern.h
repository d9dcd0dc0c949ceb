#pragma once
// The flood's repeating byte sequence. Letters only: a receiver's log keeps them byte for byte
// (no NUL, no line feed, nothing above 0x7F), and they are told apart from the log's own records,
// which hold digits and punctuation.
#include <cstdint>
#include <string_view>

namespace vorsim {

inline constexpr std::string_view kFloodAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The byte at this offset of the flood, counted from its very first byte.
constexpr char FloodByte(std::uint64_t offset) {
  return kFloodAlphabet[offset % kFloodAlphabet.size()];
}

}  // namespace vorsim
