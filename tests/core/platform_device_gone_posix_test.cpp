// Which error codes of a read or a write mean that the device went away, on Linux.
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/serial_port.h"

namespace vor::test {
namespace {

TEST(DeviceGonePosix, TellsAVanishedDeviceFromASlowOne) {
  struct Case {
    int error;
    bool gone;
  };
  const Case cases[] = {
      {EIO, true},        // hung up, or the adapter's driver lost it
      {ENXIO, true},      // the line's driver is gone
      {ENODEV, true},     // an unplugged USB adapter
      {ETIMEDOUT, false}, // the device does not read, or CTS holds the line
      {EAGAIN, false},    {EINTR, false},  {ECANCELED, false},  // the program's own abort
      {EBADF, false},     {EACCES, false}, {0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDeviceGoneError(c.error, false), c.gone) << c.error;
    EXPECT_EQ(IsDeviceGoneError(c.error, true), c.gone) << c.error << " after an abort";
  }
}

}  // namespace
}  // namespace vor::test
