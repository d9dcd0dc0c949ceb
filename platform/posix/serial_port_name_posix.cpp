// Port names of the settings file on a POSIX system.
#include <cstdlib>

#include "platform/serial_port.h"

namespace vor {
namespace {

bool IsComPrefix(const std::string& name) {
  if (name.size() < 3) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return upper(name[0]) == 'C' && upper(name[1]) == 'O' && upper(name[2]) == 'M';
}

// The n of "COMn": decimal without leading zeros, at least 1; 0 when the name is no COMn.
unsigned long ComNumber(const std::string& name) {
  if (!IsComPrefix(name)) return 0;
  const std::string digits = name.substr(3);
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
  }
  return std::strtoul(digits.c_str(), nullptr, 10);
}

}  // namespace

std::string DevicePathForPort(const std::string& port_name_utf8) {
  if (const unsigned long n = ComNumber(port_name_utf8); n != 0) {
    return "/dev/ttyS" + std::to_string(n - 1);
  }
  if (!port_name_utf8.empty() && port_name_utf8[0] == '/') return port_name_utf8;
  return "/dev/" + port_name_utf8;
}

}  // namespace vor
