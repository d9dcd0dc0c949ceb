// Port names of the settings file on Windows.
#include "platform/serial_port.h"

namespace vor {

// Every name goes into the device namespace ("COM1" is \\.\COM1, also COM10 and above, which
// have no plain DOS name); a name that already begins with \\ is a path of its own.
std::string DevicePathForPort(const std::string& port_name_utf8) {
  if (port_name_utf8.rfind("\\\\", 0) == 0) return port_name_utf8;
  return "\\\\.\\" + port_name_utf8;
}

}  // namespace vor
