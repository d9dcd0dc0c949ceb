// The serial port on Windows, seen as the system reports it: the DCB and the time-outs through a
// second handle on the same COM port, and the writes that AbortWrites ends.
#include <windows.h>

#include <chrono>
#include <thread>

#include "core/serial_port_fixture.h"
#include "platform/win32/wide_text.h"
#include "support/os_expectations.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;

// A second handle on the port. Windows refuses it while the program holds the port (that is
// the exclusive open); Wine grants it, which lets the tests look at what the port holds.
class PortView {
 public:
  explicit PortView(const test::PtyPair& pty) {
    const std::wstring path = WideFromUtf8(DevicePathForPort(pty.SlavePath()));
    handle_ = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED, nullptr);
  }
  ~PortView() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  DCB State() const {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    EXPECT_TRUE(GetCommState(handle_, &dcb));
    return dcb;
  }
  void SetState(DCB dcb) const { EXPECT_TRUE(SetCommState(handle_, &dcb)); }
  // Waits until the driver holds at least n received bytes.
  bool WaitForInput(DWORD n) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
      DWORD errors = 0;
      COMSTAT status{};
      if (!ClearCommError(handle_, &errors, &status)) return false;
      if (status.cbInQue >= n) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(milliseconds(1));
    }
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

#define SKIP_UNLESS_VIEWABLE(view) \
  if (!(view).IsOpen()) GTEST_SKIP() << "the port is held exclusively (error " << GetLastError() << ")"

TEST(SerialPortWin32, LineSettingsReachTheDcbAndTheOtherFieldsStay) {
  test::PtyPair pty;
  SerialPort port;
  ASSERT_EQ(port.Open(DevicePathForPort(pty.SlavePath())), 0);
  PortView view(pty);
  SKIP_UNLESS_VIEWABLE(view);
  DCB before = view.State();
  before.fOutX = 1;
  before.XonChar = 0x11;
  before.XoffChar = 0x13;
  view.SetState(before);
  before = view.State();

  LineSettings wanted = Raw8N1(19200);
  wanted.StopBits = 2;
  wanted.fParity = true;
  ASSERT_TRUE(port.SetState(wanted));
  const DCB after = view.State();
  EXPECT_EQ(after.BaudRate, 19200u);
  EXPECT_EQ(after.ByteSize, 8);
  EXPECT_EQ(after.Parity, NOPARITY);
  EXPECT_EQ(after.StopBits, TWOSTOPBITS);
  EXPECT_EQ(after.fBinary, 1u);
  EXPECT_EQ(after.fNull, 0u);
  // What the program does not set stays as the port had it.
  EXPECT_EQ(after.fOutX, before.fOutX);
  EXPECT_EQ(after.fInX, before.fInX);
  EXPECT_EQ(after.XonChar, before.XonChar);
  EXPECT_EQ(after.XoffChar, before.XoffChar);
  EXPECT_EQ(after.fOutxCtsFlow, before.fOutxCtsFlow);
  EXPECT_EQ(after.fDtrControl, before.fDtrControl);
  EXPECT_EQ(after.fRtsControl, before.fRtsControl);

  LineSettings got;
  ASSERT_TRUE(port.GetState(got));
  EXPECT_EQ(got.BaudRate, 19200u);
  EXPECT_EQ(got.StopBits, TWOSTOPBITS);
}

// Read back through the port's own handle: Wine keeps the time-outs per handle.
TEST(SerialPortWin32, TimeOutsAreThoseOfTheConnection) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, kPortTimeouts);
  CommTimeouts t;
  ASSERT_TRUE(port.GetTimeouts(t));
  EXPECT_EQ(t.ReadIntervalTimeout, 10u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 12u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 144u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 12u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 144u);
}

TEST(SerialPortWin32, ReadTakesAllWaitingBytesUpToMax) {
  test::PtyPair pty;
  SerialPort port;
  // Time-outs far longer than the test: no read of what waits waits for more.
  Connect(port, pty, CommTimeouts{0, 0, 60000, 0, 50});
  PortView view(pty);
  SKIP_UNLESS_VIEWABLE(view);
  ASSERT_TRUE(pty.Write({1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(view.WaitForInput(6));
  test::ExpectReadsTakeTheWaitingBytesUpToMax(port);
  ASSERT_TRUE(pty.Write({1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(view.WaitForInput(6));
  test::ExpectQueuedInputIsTakenWithoutWaiting(port);
}

// Closing purges the output only: what came in and was not read stays with the system.
TEST(SerialPortWin32, CloseKeepsUnreadInput) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, kShortTimeouts);
  {
    PortView view(pty);
    SKIP_UNLESS_VIEWABLE(view);
    ASSERT_TRUE(pty.Write({1, 2, 3}));
    ASSERT_TRUE(view.WaitForInput(3));
  }
  port.Close();
  Connect(port, pty, kShortTimeouts);
  ASSERT_TRUE(pty.Write({0x5A}));
  EXPECT_EQ(ReadBytes(port, 4), (Bytes{1, 2, 3, 0x5A}));
}

}  // namespace
}  // namespace vor::test
