/*
 * Checks how port names become device paths, with a table of rows for the platform being built.
 * Windows names gain the device prefix unless they have one; elsewhere COMn becomes
 * /dev/ttyS(n-1), other names go under /dev, and absolute paths stay.
 */
#include <gtest/gtest.h>

#include "platform/serial_port.h"

namespace vor {
namespace {

TEST(DevicePathForPort, MapsPortNamesToDevices) {
  // COM10 gives ttyS9. COM0, COM01 and COM1x do not count as numbered ports and pass as plain
  // names.
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
#ifdef _WIN32
      {"COM1", "\\\\.\\COM1"},
      {"COM10", "\\\\.\\COM10"},
      {"com3", "\\\\.\\com3"},
      {"ポート", "\\\\.\\ポート"},
      {"\\\\.\\COM7", "\\\\.\\COM7"},
      {"\\\\?\\USB#VID_0403", "\\\\?\\USB#VID_0403"},
#else
      {"COM1", "/dev/ttyS0"},
      {"COM10", "/dev/ttyS9"},
      {"com3", "/dev/ttyS2"},
      {"Com2", "/dev/ttyS1"},
      {"COM0", "/dev/COM0"},
      {"COM01", "/dev/COM01"},
      {"COM", "/dev/COM"},
      {"COM1x", "/dev/COM1x"},
      {"COM-1", "/dev/COM-1"},
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"pts/3", "/dev/pts/3"},
      {"/dev/pts/7", "/dev/pts/7"},
      {"/tmp/port", "/tmp/port"},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(DevicePathForPort(c.name), c.path) << c.name;
}

}  // namespace
}  // namespace vor
