#pragma once
// UTF-8 and the system's UTF-16 for the Win32 backends.
#include <string>
#include <string_view>

namespace vor {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace vor
