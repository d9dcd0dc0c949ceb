#pragma once
// Formatting of the 16-bit texts of the window, and their conversions (platform/utf8_text.h).
#include <string>
#include <string_view>

#include "platform/utf8_text.h"

namespace vor {

// printf-style formatting in UTF-8 (string arguments are UTF-8), the result as a 16-bit text.
// Numbers follow the C locale whatever the process locale: the window shows what the logs write.
#if defined(__MINGW32__)
// mingw's own stdio is the GNU one (C99 %zu and %lld), not the system's.
__attribute__((format(gnu_printf, 1, 2)))
#elif defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::u16string FormatText(const char* format, ...);

}  // namespace vor
