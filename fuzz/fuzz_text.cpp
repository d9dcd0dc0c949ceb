// The UTF-8 conversions of the window's texts: any 16-bit text survives UTF-8 and back (a lone
// surrogate as U+FFFD); any bytes decode to well-formed 16-bit text, valid UTF-8 to exactly
// itself, and nothing but valid UTF-8 gives a character other than U+FFFD.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/text.h"
#include "fuzz_input.h"

namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Lone surrogates replaced by U+FFFD.
std::u16string WellFormed(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
      out += text.substr(i++, 2);
    } else {
      out.push_back(IsHigh(text[i]) || IsLow(text[i]) ? u'\uFFFD' : text[i]);
    }
  }
  return out;
}

// Valid UTF-8 (RFC 3629): shortest forms only, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    std::size_t len = 1;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      len = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      len = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + len > bytes.size()) return false;
    if (at(i + 1) < low || at(i + 1) > high) return false;
    for (std::size_t k = 2; k < len; ++k) {
      if (at(i + k) < 0x80 || at(i + k) > 0xBF) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vor::fuzz::Check;
  const vor::fuzz::Input input(data, size);

  const std::u16string text = input.RestAsText();
  Check(vor::FromUtf8(vor::ToUtf8(text)) == WellFormed(text), "16-bit text survives UTF-8");

  const std::string_view bytes = input.RestAsBytes();
  const std::u16string decoded = vor::FromUtf8(bytes);
  Check(decoded == WellFormed(decoded), "decoding gives no lone surrogate");
  if (IsValidUtf8(bytes)) {
    Check(vor::ToUtf8(decoded) == bytes, "valid UTF-8 decodes to itself");
  } else {
    Check(decoded.find(u'\uFFFD') != std::u16string::npos, "invalid UTF-8 shows U+FFFD");
  }
  return 0;
}
