#pragma once
// Text conversions and formatting for the 16-bit texts of the window.
#include <string>
#include <string_view>

namespace vor {

std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

// printf-style formatting in UTF-8 (string arguments are UTF-8), the result as a 16-bit text.
#if defined(__MINGW32__)
// mingw's own stdio is the GNU one (C99 %zu and %lld), not the system's.
__attribute__((format(gnu_printf, 1, 2)))
#elif defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::u16string FormatText(const char* format, ...);

}  // namespace vor
