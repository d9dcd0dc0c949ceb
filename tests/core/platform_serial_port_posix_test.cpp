// The serial port against a pseudo-terminal, seen through the slave's own termios.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/serial_port_fixture.h"
#include "platform/posix/serial_line_termios.h"

namespace vor {
namespace {

using std::chrono::milliseconds;
using test::Bytes;
using test::Connect;
using test::kShortTimeouts;
using test::Raw8N1;

// A second descriptor on the slave, opened before the port takes it exclusively, through
// which a test looks at what the line really holds.
class SlaveView {
 public:
  explicit SlaveView(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    EXPECT_GE(fd_, 0) << path;
  }
  ~SlaveView() {
    if (fd_ >= 0) close(fd_);
  }
  struct termios2 Termios() const {
    struct termios2 t {};
    EXPECT_EQ(ioctl(fd_, TCGETS2, &t), 0);
    return t;
  }
  // The record of the older call that stty and most tools read: it knows speeds by constant only.
  tcflag_t LegacySpeedFlag() const {
    struct termios t {};
    EXPECT_EQ(ioctl(fd_, TCGETS, &t), 0);
    return t.c_cflag & CBAUD;
  }
  void SetTermios(const struct termios2& t) const { EXPECT_EQ(ioctl(fd_, TCSETS2, &t), 0); }
  bool Exclusive() const {
    int on = -1;
    EXPECT_EQ(ioctl(fd_, TIOCGEXCL, &on), 0);
    return on != 0;
  }
  // Waits until the line discipline holds at least n received bytes.
  bool WaitForInput(int n) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int waiting = 0;
    while (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting < n) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(milliseconds(1));
    }
    return waiting >= n;
  }

 private:
  int fd_;
};

TEST(SerialPort, SecondOpenerIsRefusedUntilTheFirstCloses) {
  test::PtyPair pty;
  SlaveView view(pty.SlavePath());
  SerialPort first;
  ASSERT_EQ(first.Open(pty.SlavePath()), 0);
  EXPECT_TRUE(first.IsOpen());
  EXPECT_TRUE(view.Exclusive());

  // Refused for every caller, root included.
  SerialPort second;
  EXPECT_EQ(second.Open(pty.SlavePath()), EBUSY);
  EXPECT_FALSE(second.IsOpen());

  first.Close();
  EXPECT_FALSE(first.IsOpen());
  EXPECT_FALSE(view.Exclusive());
  EXPECT_EQ(second.Open(pty.SlavePath()), 0);
}

TEST(SerialPort, LineSettingsReachTheLineAndReadBack) {
  struct Case {
    std::uint32_t baud;
    tcflag_t speed_flag;
    std::uint8_t stop;
    bool check;
    bool cstopb;
  };
  const Case cases[] = {{9600, B9600, 0, true, false},
                        {250000, BOTHER, 2, false, true},
                        {115200, B115200, 1, true, true},
                        {300, B300, 0, false, false},
                        {4000000, B4000000, 0, false, false},
                        {31250, BOTHER, 0, false, false}};
  test::PtyPair pty;
  SlaveView view(pty.SlavePath());
  // As a port may come: software flow control on, no receiver, modem lines watched.
  struct termios2 untouched = view.Termios();
  untouched.c_iflag |= IXON | IXOFF | IXANY;
  untouched.c_cflag &= ~(CLOCAL | CREAD);
  untouched.c_cc[VSTART] = 0x11;
  view.SetTermios(untouched);

  SerialPort port;
  ASSERT_EQ(port.Open(pty.SlavePath()), 0);
  for (const Case& c : cases) {
    LineSettings wanted = Raw8N1(c.baud);
    wanted.StopBits = c.stop;
    wanted.fParity = c.check;
    ASSERT_TRUE(port.SetState(wanted)) << c.baud;

    const struct termios2 line = view.Termios();
    EXPECT_EQ(line.c_ospeed, c.baud);
    EXPECT_EQ(line.c_ispeed, c.baud);
    EXPECT_EQ(line.c_cflag & CBAUD, c.speed_flag) << c.baud;
    EXPECT_EQ(view.LegacySpeedFlag(), c.speed_flag) << c.baud;
    EXPECT_EQ((line.c_cflag & CSTOPB) != 0, c.cstopb) << c.baud;
    EXPECT_EQ((line.c_iflag & INPCK) != 0, c.check) << c.baud;
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | PARMRK), 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY), 0u);
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
    EXPECT_EQ(line.c_cc[VSTART], 0x11);

    LineSettings got;
    ASSERT_TRUE(port.GetState(got));
    EXPECT_EQ(got.BaudRate, c.baud);
    EXPECT_EQ(got.StopBits, c.stop == 0 ? 0 : 2) << "one and a half is two after 8 data bits";
    EXPECT_EQ(got.fParity, c.check);
    EXPECT_TRUE(got.fBinary);
    EXPECT_FALSE(got.fNull);
  }
}

// A pseudo-terminal keeps 8 data bits and no parity whatever it is asked: what GetState
// tells must be what the line holds, not what was asked.
TEST(SerialPort, GetStateReportsWhatTheLineHolds) {
  test::PtyPair pty;
  SlaveView view(pty.SlavePath());
  SerialPort port;
  ASSERT_EQ(port.Open(pty.SlavePath()), 0);
  for (std::uint8_t size = 5; size <= 8; ++size) {
    for (std::uint8_t parity = 0; parity <= 4; ++parity) {
      LineSettings wanted = Raw8N1(9600);
      wanted.ByteSize = size;
      wanted.Parity = parity;
      ASSERT_TRUE(port.SetState(wanted));
      LineSettings got;
      ASSERT_TRUE(port.GetState(got));
      const LineSettings held = DecodeLineSettings(view.Termios());
      EXPECT_EQ(got.ByteSize, held.ByteSize) << int{size} << "/" << int{parity};
      EXPECT_EQ(got.Parity, held.Parity) << int{size} << "/" << int{parity};
    }
  }
}

// A port that comes with software flow control on would swallow a received 0x13 and stop
// sending until a 0x11 came.
TEST(SerialPort, EveryByteValuePassesBothWaysWhateverFlowControlThePortHad) {
  test::PtyPair pty;
  {
    SlaveView view(pty.SlavePath());
    struct termios2 t = view.Termios();
    t.c_iflag |= IXON | IXOFF | IXANY;
    view.SetTermios(t);
  }
  SerialPort port;
  Connect(port, pty, kShortTimeouts);
  const Bytes all = test::EveryByteValue();

  ASSERT_TRUE(pty.Write(all));
  EXPECT_EQ(test::ReadBytes(port, all.size()), all);

  ASSERT_TRUE(pty.Write({0x13}));  // XOFF last: nothing may stop the sending after it
  EXPECT_EQ(test::ReadBytes(port, 1), Bytes{0x13});
  const WriteResult w = port.Write(all.data(), all.size());
  EXPECT_EQ(w.error, 0);
  EXPECT_EQ(w.written, all.size());
  EXPECT_EQ(pty.ReadExactly(all.size(), std::chrono::seconds(2)), all);
}

TEST(SerialPort, ReadTakesAllWaitingBytesUpToMax) {
  test::PtyPair pty;
  SlaveView view(pty.SlavePath());
  SerialPort port;
  // Time-outs far longer than the test: no read of what waits waits for more.
  Connect(port, pty, CommTimeouts{0, 0, 60000, 0, 50});
  ASSERT_TRUE(pty.Write({1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(view.WaitForInput(6));
  test::ExpectReadsTakeTheWaitingBytesUpToMax(port);
  ASSERT_TRUE(pty.Write({1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(view.WaitForInput(6));
  test::ExpectQueuedInputIsTakenWithoutWaiting(port);
}

// Closing gives up the output only (a full output queue does not hold the close up): what came
// in and was not read stays with the system, which a pseudo-terminal keeps for the next reader.
// (The output a pseudo-terminal took already sits at the device end, like bytes on the wire, so
// its discarding shows only on a real port.)
TEST(SerialPort, CloseKeepsUnreadInput) {
  test::PtyPair pty;
  SlaveView view(pty.SlavePath());
  SerialPort port;
  Connect(port, pty, CommTimeouts{0, 0, 20, 0, 50});
  const Bytes flood(1 << 20, 0x55);
  EXPECT_EQ(port.Write(flood.data(), flood.size()).error, ETIMEDOUT);
  ASSERT_TRUE(pty.Write({1, 2, 3}));
  ASSERT_TRUE(view.WaitForInput(3));
  port.Close();

  Connect(port, pty, kShortTimeouts);
  ASSERT_TRUE(pty.Write({0x5A}));
  EXPECT_EQ(test::ReadBytes(port, 4), (Bytes{1, 2, 3, 0x5A}));
}

}  // namespace
}  // namespace vor
