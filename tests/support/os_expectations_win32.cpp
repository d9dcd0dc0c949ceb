#include "support/os_expectations.h"

namespace vor::test {

// Wine's ntdll exports its version; Windows' does not.
bool RunsUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace vor::test
