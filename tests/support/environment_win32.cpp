/*
 * Reads and changes environment variables through the wide-character calls, converting to and from
 * UTF-8.
 */
#include <windows.h>

#include "platform/win32/wide_text.h"
#include "support/scoped_environment.h"

namespace vor::test {

// The process's own block, which CreateProcessW hands to the programs it starts.
std::optional<std::string> GetEnvironment(const std::string& name) {
  const std::wstring wide = WideFromUtf8(name);
  const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  // The size counts the terminating null, so an empty variable gives 1 and 0 means none.
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  // The second call returns the length without the null, which this cuts off.
  value.resize(GetEnvironmentVariableW(wide.c_str(), value.data(), size));
  return Utf8FromWide(value);
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring wide_value = value ? WideFromUtf8(*value) : std::wstring();
  SetEnvironmentVariableW(WideFromUtf8(name).c_str(), value ? wide_value.c_str() : nullptr);
}

}  // namespace vor::test
