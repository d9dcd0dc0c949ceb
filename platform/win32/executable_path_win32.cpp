#include <windows.h>

#include "platform/executable_path.h"
#include "platform/win32/wide_text.h"

namespace vor {

std::string ExecutablePath() {
  std::wstring path(260, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A result that fills the buffer has been cut short.
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace vor
