// The serial port against a pseudo-terminal playing the device.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/posix/serial_line_termios.h"
#include "platform/serial_port.h"
#include "support/pty_pair.h"

namespace vor {
namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

constexpr CommTimeouts kShortTimeouts{10, 1, 20, 1, 200};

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

LineSettings Raw8N1(std::uint32_t baud) {
  LineSettings s;
  s.BaudRate = baud;
  return s;
}

// Opens the pair's slave the way connecting does: line settings, then time-outs.
void Connect(SerialPort& port, const test::PtyPair& pty, const CommTimeouts& timeouts) {
  ASSERT_EQ(port.Open(pty.SlavePath()), 0);
  ASSERT_TRUE(port.SetState(Raw8N1(9600)));
  ASSERT_TRUE(port.SetTimeouts(timeouts));
}

// Calls Read until n bytes have come (a byte may arrive between two reads).
Bytes ReadBytes(SerialPort& port, std::size_t n) {
  Bytes got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
    std::uint8_t buffer[256];
    const long count = port.Read(buffer, sizeof buffer);
    if (count < 0) break;
    got.insert(got.end(), buffer, buffer + count);
  }
  return got;
}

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

TEST(SerialPort, OpenFailureGivesTheSystemError) {
  SerialPort port;
  EXPECT_EQ(port.Open("/dev/no-such-serial-port"), ENOENT);
  EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, DeviceWithoutLineSettingsIsNoSerialPort) {
  char path[] = "/tmp/vor_not_a_tty_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    SerialPort port;
    ASSERT_EQ(port.Open(path), 0);
    LineSettings s;
    EXPECT_FALSE(port.GetState(s));
    EXPECT_FALSE(port.SetState(Raw8N1(9600)));
    EXPECT_FALSE(port.SetTimeouts(kShortTimeouts));
  }
  std::remove(path);
}

TEST(SerialPort, ClosedPortFailsEveryCall) {
  SerialPort port;
  std::uint8_t byte = 0;
  LineSettings s;
  EXPECT_FALSE(port.GetState(s));
  EXPECT_FALSE(port.SetTimeouts(kShortTimeouts));
  EXPECT_EQ(port.Read(&byte, 1), -EBADF);
  EXPECT_EQ(port.Write(&byte, 1).error, EBADF);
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

TEST(SerialPort, SetStateRejectsDataBitsOutsideFiveToEight) {
  test::PtyPair pty;
  SerialPort port;
  ASSERT_EQ(port.Open(pty.SlavePath()), 0);
  LineSettings s = Raw8N1(9600);
  s.ByteSize = 9;
  EXPECT_FALSE(port.SetState(s));
  s.ByteSize = 4;
  EXPECT_FALSE(port.SetState(s));
}

TEST(SerialPort, ReadTimesOutWithNothing) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, kShortTimeouts);
  std::uint8_t buffer[16];
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
}

TEST(SerialPort, ReadPassesEveryByteValue) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, kShortTimeouts);
  const Bytes sent{0x00, 0xFF, 0x0D, 0x0A, 0x03, 0x11, 0x13, 0x7F, 0x41};
  ASSERT_TRUE(pty.Write(sent));
  EXPECT_EQ(ReadBytes(port, sent.size()), sent);
}

Bytes EveryByteValue() {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  return all;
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
  const Bytes all = EveryByteValue();

  ASSERT_TRUE(pty.Write(all));
  EXPECT_EQ(ReadBytes(port, all.size()), all);

  ASSERT_TRUE(pty.Write({0x13}));  // XOFF last: nothing may stop the sending after it
  EXPECT_EQ(ReadBytes(port, 1), Bytes{0x13});
  const WriteResult w = port.Write(all.data(), all.size());
  EXPECT_EQ(w.error, 0);
  EXPECT_EQ(w.written, all.size());
  EXPECT_EQ(pty.ReadExactly(all.size(), std::chrono::seconds(2)), all);
}

TEST(SerialPort, ReadTakesAllWaitingBytesUpToMax) {
  test::PtyPair pty;
  SlaveView view(pty.SlavePath());
  SerialPort port;
  Connect(port, pty, kShortTimeouts);
  ASSERT_TRUE(pty.Write({1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(view.WaitForInput(6));
  std::uint8_t buffer[16] = {};
  ASSERT_EQ(port.Read(buffer, 2), 2);
  EXPECT_EQ(Bytes(buffer, buffer + 2), (Bytes{1, 2}));
  ASSERT_EQ(port.Read(buffer, sizeof buffer), 4);
  EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{3, 4, 5, 6}));
}

TEST(SerialPort, VanishedDeviceFailsReadsAtOnce) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, CommTimeouts{0, 0, 60000, 0, 60000});
  const auto started = std::chrono::steady_clock::now();
  auto waiting = std::async(std::launch::async, [&port] {
    std::uint8_t byte = 0;
    return port.Read(&byte, 1);
  });
  std::this_thread::sleep_for(milliseconds(50));  // let the read start waiting
  pty.CloseMaster();
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_LT(waiting.get(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

  std::uint8_t byte = 0;
  EXPECT_LT(port.Read(&byte, 1), 0);
  const WriteResult w = port.Write(&byte, 1);
  EXPECT_NE(w.error, 0);
  EXPECT_EQ(w.written, 0u);
}

TEST(SerialPort, WriteReachesTheDevice) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, kShortTimeouts);
  const Bytes sent{0x12, 0x34, 0x00, 0xFF, 0x0A, 0x0D};
  const WriteResult w = port.Write(sent.data(), sent.size());
  EXPECT_EQ(w.written, sent.size());
  EXPECT_EQ(w.error, 0);
  EXPECT_EQ(pty.ReadExactly(sent.size(), std::chrono::seconds(2)), sent);

  const WriteResult none = port.Write(nullptr, 0);
  EXPECT_EQ(none.written, 0u);
  EXPECT_EQ(none.error, 0);
}

TEST(SerialPort, WriteGivesUpWhenTheDeviceTakesNothing) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, CommTimeouts{0, 0, 0, 0, 50});
  const Bytes flood(1 << 20, 0x55);  // far more than the terminal buffers hold
  const WriteResult w = port.Write(flood.data(), flood.size());
  EXPECT_EQ(w.error, ETIMEDOUT);
  EXPECT_LT(w.written, flood.size());
}

// The device reads nothing: without the abort the write would wait out its minute.
TEST(SerialPort, AbortWritesEndsAWriteInProgressAndRefusesLaterOnes) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, CommTimeouts{0, 0, 0, 0, 60000});
  const Bytes flood(1 << 20, 0x55);
  auto writing = std::async(std::launch::async,
                            [&] { return port.Write(flood.data(), flood.size()); });
  std::this_thread::sleep_for(milliseconds(50));  // let the write fill the line and wait
  port.AbortWrites();
  ASSERT_EQ(writing.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const WriteResult cut = writing.get();
  EXPECT_EQ(cut.error, ECANCELED);
  EXPECT_GT(cut.written, 0u);
  EXPECT_LT(cut.written, flood.size());

  const std::uint8_t byte = 0x41;
  const WriteResult later = port.Write(&byte, 1);
  EXPECT_EQ(later.error, ECANCELED);
  EXPECT_EQ(later.written, 0u);

  // Opening again takes writes again.
  port.Close();
  Connect(port, pty, kShortTimeouts);
  EXPECT_EQ(port.Write(&byte, 1).written, 1u);
}

TEST(SerialPort, AbortBeforeAWriteRefusesIt) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, kShortTimeouts);
  port.AbortWrites();
  const std::uint8_t byte = 0x41;
  EXPECT_EQ(port.Write(&byte, 1).error, ECANCELED);
  EXPECT_TRUE(pty.ReadExactly(1, milliseconds(50)).empty());
}

// What the program did not read is not read on the next connection. (The output a pseudo-
// terminal took already sits at the device end, like bytes on the wire, so its discarding
// shows only on a real port.)
TEST(SerialPort, CloseDiscardsUnreadInput) {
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
  EXPECT_EQ(ReadBytes(port, 1), Bytes{0x5A});
}

}  // namespace
}  // namespace vor
