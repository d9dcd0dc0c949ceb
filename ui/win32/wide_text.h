#pragma once
// Windows' wide characters are 16-bit UTF-16 units, like the window's texts.
#include <string>

namespace vor {

inline const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::u16string FromWide(const wchar_t* text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}

}  // namespace vor
