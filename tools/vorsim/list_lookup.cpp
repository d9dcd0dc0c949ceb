/*
 * Matches a received command against the lines of a command list, going round in a circle from the
 * line after the last match. A line of 3 bytes matches 3 received bytes, or 5 when the last two
 * are its CRC.
 */
#include "list_lookup.h"

#include <algorithm>
#include <cstdint>

#include "tx/hex_list.h"

namespace vorsim {

namespace {

bool StartsWith(std::string_view received, const std::vector<std::uint8_t>& bytes) {
  return received.size() >= bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), received.begin(),
                    [](std::uint8_t b, char c) { return b == static_cast<unsigned char>(c); });
}

bool Is(const std::vector<std::uint8_t>& bytes, std::string_view received) {
  // The window sends nothing for a line of no bytes.
  if (bytes.empty() || !StartsWith(received, bytes)) return false;
  if (received.size() == bytes.size()) return true;
  if (received.size() != bytes.size() + 2) return false;
  const std::uint16_t crc = vor::CalcCrc16(bytes.data(), static_cast<int>(bytes.size()));
  // A CRC of 0x1234 has to arrive as 34 12.
  return static_cast<unsigned char>(received[bytes.size()]) == (crc & 0xFF) &&
         static_cast<unsigned char>(received[bytes.size() + 1]) == (crc >> 8);
}

}  // namespace

const vor::ListCommand* ListLookup::Find(std::string_view received) {
  const std::size_t n = list_.commands.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = (next_ + i) % n;
    if (Is(list_.commands[at].bytes, received)) {
      // Moves only on a match, so a foreign command does not lose the place.
      next_ = (at + 1) % n;
      return &list_.commands[at];
    }
  }
  return nullptr;
}

}  // namespace vorsim
