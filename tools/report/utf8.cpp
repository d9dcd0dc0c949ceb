/*
 * Checks that a byte string is well-formed UTF-8: each lead byte sets how many continuation bytes
 * must follow, and the code point they build is tested for range. An empty string passes.
 */
#include "files.h"

namespace vor::report {

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // A continuation byte without a lead, C0 and C1 (overlong two-byte forms) and F5 upward end
      // here.
      return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      if (i + k >= bytes.size()) return false;
      const auto n = static_cast<unsigned char>(bytes[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates, beyond U+10FFFF.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace vor::report
