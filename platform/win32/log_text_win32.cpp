/*
 * Converts UTF-16 text to the calling thread's ANSI code page, measuring first and then filling.
 */
#include <windows.h>

#include "platform/log_text.h"

namespace vor {

std::string LogTextBytes(std::u16string_view text) {
  // WideCharToMultiByte treats a length of zero as an error, so empty text returns early.
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_THREAD_ACP, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, wide, size, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

}  // namespace vor
