/*
 * Converts text between UTF-8 and UTF-16 with two system calls each way: the first measures, the
 * second fills a string of that size.
 */
#include <windows.h>

#include "platform/win32/wide_text.h"

namespace vor {

// Invalid sequences become U+FFFD both ways, as the system's own conversions do.
std::wstring WideFromUtf8(std::string_view utf8) {
  // The system call treats a length of 0 as an error.
  if (utf8.empty()) return {};
  // With an explicit length the view needs no terminating NUL, and none is counted.
  const int size = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

}  // namespace vor
