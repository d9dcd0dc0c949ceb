/*
 * Makes the text in one pass over the bytes.
 */
#include "tx/sent_bytes.h"

namespace vor {

std::u16string FormatSentBytes(const std::uint8_t* bytes, std::size_t count) {
  std::u16string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text.push_back(u' ');
    // Hex 41 00 42 gives "A", two blanks, "B".
    if (bytes[i] != 0) text.push_back(static_cast<char16_t>(bytes[i]));
  }
  return text;
}

}  // namespace vor
