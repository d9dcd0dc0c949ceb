#include <gtest/gtest.h>

#include "platform/serial_port.h"

namespace vor {
namespace {

TEST(DevicePathForPort, MapsPortNamesToDevices) {
  const struct {
    const char* name;
    // Letter case and non-ASCII characters must survive: com3 gives \\.\com3, not \\.\COM3.
    const char* path;
  } cases[] = {
      {"COM1", "\\\\.\\COM1"},
      {"COM10", "\\\\.\\COM10"},
      {"com3", "\\\\.\\com3"},
      {"ポート", "\\\\.\\ポート"},
      {"\\\\.\\COM7", "\\\\.\\COM7"},
      {"\\\\?\\USB#VID_0403", "\\\\?\\USB#VID_0403"},
  };
  for (const auto& c : cases) EXPECT_EQ(DevicePathForPort(c.name), c.path) << c.name;
}

}  // namespace
}  // namespace vor
