/*
 * Cuts the running executable's full path down to its bare name in place.
 */
#include "ui/win32/application_name.h"

#include <windows.h>

#include <vector>

#include "ui/win32/wide_text.h"

namespace vor {

std::u16string ApplicationName() {
  std::vector<wchar_t> path(32768, L'\0');
  GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::u16string name = FromWide(path.data());
  name.erase(0, name.find_last_of(u"\\/") + 1);  // npos + 1 is 0
  // Only the last dot cuts, so "a.b.exe" gives "a.b".
  if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string::npos) name.erase(dot);
  return name;
}

}  // namespace vor
