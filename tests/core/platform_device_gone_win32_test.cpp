// Which error codes of a read or a write mean that the device went away, on Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/serial_port.h"

namespace vor::test {
namespace {

TEST(DeviceGoneWin32, TellsAVanishedDeviceFromASlowOne) {
  struct Case {
    DWORD error;
    bool aborted_by_program;
    bool gone;
  };
  const Case cases[] = {
      {ERROR_BAD_COMMAND, false, true},           // 22, after a surprise removal
      {ERROR_GEN_FAILURE, false, true},           // 31
      {ERROR_DEVICE_NOT_CONNECTED, false, true},  // 1167
      {ERROR_ACCESS_DENIED, false, true},         // 5
      {ERROR_BROKEN_PIPE, false, true},           // 109, reads of a hung-up terminal under Wine
      {ERROR_NOT_READY, false, true},             // 21, its writes
      {ERROR_OPERATION_ABORTED, false, true},     // 995, the system aborted the transfer
      {ERROR_OPERATION_ABORTED, true, false},     // the program aborted it itself
      {ERROR_TIMEOUT, false, false},              // the device is there but reads nothing
      {ERROR_INVALID_HANDLE, false, false},
      {ERROR_IO_PENDING, false, false},
      {0, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDeviceGoneError(static_cast<int>(c.error), c.aborted_by_program), c.gone)
        << c.error << (c.aborted_by_program ? " after the program's abort" : "");
  }
}

}  // namespace
}  // namespace vor::test
