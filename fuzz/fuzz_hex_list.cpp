// ParseHexList against strtoll: at most 256 bytes, nothing written past the count, the list ends
// at the first empty item, and each byte is the item's number saturated to 32 bits. CalcCrc16 of
// a list followed by its own CRC is 0.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "tx/hex_list.h"

namespace {

// The item rule by the C library: a character beyond ASCII can be no blank, sign or digit.
std::uint8_t ReferenceItemByte(std::u16string_view item) {
  std::string narrow;
  for (const char16_t c : item) narrow.push_back(c < 0x80 ? static_cast<char>(c) : 'z');
  long long value = std::strtoll(narrow.c_str(), nullptr, 16);
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vor::fuzz::Check;
  const std::u16string text = vor::fuzz::Input(data, size).RestAsText();

  // Room for 256 bytes and a guard behind them, all filled with a pattern.
  constexpr std::size_t kGuard = 64;
  std::vector<std::uint8_t> buffer(vor::kMaxHexItems + kGuard, 0xA5);
  const int count = vor::ParseHexList(text, buffer.data());
  Check(count >= 0 && count <= vor::kMaxHexItems, "count within 0 to 256");
  for (std::size_t i = static_cast<std::size_t>(count); i < buffer.size(); ++i) {
    Check(buffer[i] == 0xA5, "nothing written past the count");
  }

  // The items up to the first empty one, at most 256.
  std::size_t start = 0;
  int items = 0;
  while (items < vor::kMaxHexItems) {
    const std::size_t comma = text.find(u',', start);
    const std::size_t end = comma == std::u16string::npos ? text.size() : comma;
    if (end == start) break;
    Check(buffer[items] == ReferenceItemByte(std::u16string_view(text).substr(start, end - start)),
          "byte as strtol with base 16 gives it, saturated to 32 bits");
    ++items;
    if (comma == std::u16string::npos) break;
    start = comma + 1;
  }
  Check(items == count, "count is the number of leading non-empty items");

  const int crc_count = count < 255 ? count : 255;
  const std::uint16_t crc = vor::CalcCrc16(buffer.data(), crc_count);
  std::vector<std::uint8_t> with_crc(buffer.begin(), buffer.begin() + crc_count);
  with_crc.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  with_crc.push_back(static_cast<std::uint8_t>(crc >> 8));
  Check(vor::CalcCrc16(with_crc.data(), static_cast<int>(with_crc.size())) == 0,
        "CRC of a list followed by its own CRC is 0");
  return 0;
}
