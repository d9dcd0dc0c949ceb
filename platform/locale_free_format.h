#pragma once
// printf-style formatting that never depends on the process's locale: the C locale's rules, so
// "%2.1f" of 250.0 is "250.0" also where the decimal mark is a comma. One backend per OS.
#include <cstdarg>
#include <string>

namespace vor {

std::string FormatWithoutLocale(const char* format, std::va_list args);

}  // namespace vor
