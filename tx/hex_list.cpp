#include "tx/hex_list.h"

#include <cstdint>

namespace vor {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// strtol(item, nullptr, 16) with a 32-bit long, low byte kept. The item is read in its 16-bit
// form: the rule looks only at ASCII characters, and a character beyond ASCII can never be a
// blank, sign or digit in any narrow form, so it ends the number like any other non-digit.
std::uint8_t ItemByte(std::u16string_view item) {
  std::size_t i = 0;
  while (i < item.size() && IsBlank(item[i])) ++i;
  bool negative = false;
  if (i < item.size() && (item[i] == u'+' || item[i] == u'-')) {
    negative = item[i] == u'-';
    ++i;
  }
  if (i + 1 < item.size() && item[i] == u'0' && (item[i + 1] == u'x' || item[i + 1] == u'X')) {
    i += 2;  // a prefix with no digit after it gives 0, as its own 0 would
  }
  // Anything past 0x80000000 saturates either way, so the number need not grow further.
  constexpr std::uint64_t kSaturated = 0x80000001;
  std::uint64_t number = 0;
  for (; i < item.size(); ++i) {
    const int digit = HexDigitValue(item[i]);
    if (digit < 0) break;
    number = number * 16 + static_cast<std::uint64_t>(digit);
    if (number > kSaturated) number = kSaturated;
  }
  std::uint32_t result;
  if (negative) {
    result = number > 0x80000000u ? 0x80000000u : static_cast<std::uint32_t>(number);
    result = 0u - result;
  } else {
    result = number > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<std::uint32_t>(number);
  }
  return static_cast<std::uint8_t>(result & 0xFF);
}

}  // namespace

int ParseHexList(std::u16string_view text, std::uint8_t* bytes) {
  int count = 0;
  std::size_t start = 0;
  while (count < kMaxHexItems && start < text.size()) {
    const std::size_t comma = text.find(u',', start);
    const std::size_t end = comma == std::u16string_view::npos ? text.size() : comma;
    if (end == start) break;  // an empty item ends the list
    bytes[count++] = ItemByte(text.substr(start, end - start));
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  return count;
}

std::uint16_t CalcCrc16(const std::uint8_t* bytes, int count) {
  std::uint16_t crc = 0xFFFF;
  for (int i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : crc >> 1;
    }
  }
  return crc;
}

}  // namespace vor
