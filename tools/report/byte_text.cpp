/*
 * Renders raw bytes as text for display, either as spaced hexadecimal pairs or as one character
 * per byte.
 */
#include "byte_text.h"

namespace vor::report {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    // Without the cast, 0xFF in a signed char would index at -1.
    out.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    out.push_back(kDigits[static_cast<unsigned char>(c) & 15]);
  }
  return out;
}

std::string Printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) out.push_back(c >= 0x20 && c < 0x7F ? c : '.');
  return out;
}

}  // namespace vor::report
