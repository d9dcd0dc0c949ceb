#pragma once
// The text form of a command (hexadecimal items separated by commas) and its CRC-16.
#include <cstdint>
#include <string_view>

namespace vor {

// A list yields at most this many bytes; a count of kMaxHexItems means the limit was reached.
constexpr int kMaxHexItems = 256;

// Reads items up to the first empty one, each by the rule of strtol with base 16 and a 32-bit
// result, keeping the low byte. Writes bytes[0..count-1] only; bytes has room for 256.
int ParseHexList(std::u16string_view text, std::uint8_t* bytes);

// CRC-16/MCRF4XX: reflected polynomial 0x8408, initial value 0xFFFF, no final XOR.
// A count of 0 or less gives 0xFFFF.
std::uint16_t CalcCrc16(const std::uint8_t* bytes, int count);

}  // namespace vor
