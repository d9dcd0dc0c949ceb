// The serial port against a pseudo-terminal playing the device (under Wine: the same, through
// the relay and a COM port of the prefix).
#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "app/text.h"
#include "core/serial_port_fixture.h"
#include "support/os_expectations.h"
#include "support/temp_folder.h"

namespace vor {
namespace {

using std::chrono::milliseconds;
using test::Bytes;
using test::Connect;
using test::kPortTimeouts;
using test::kShortTimeouts;
using test::Raw8N1;
using test::ReadBytes;

std::string PortPath(const test::PtyPair& pty) { return DevicePathForPort(pty.SlavePath()); }

TEST(SerialPort, OpenFailureGivesTheSystemError) {
  SerialPort port;
  EXPECT_EQ(port.Open(DevicePathForPort(ToUtf8(test::kMissingPortName))), test::kErrorNoSuchFile);
  EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, DeviceWithoutLineSettingsIsNoSerialPort) {
  test::TempFolder folder;
  const std::string path = folder.path() + "/not_a_tty";
  std::ofstream(path) << "x";
  SerialPort port;
  ASSERT_EQ(port.Open(path), 0);
  LineSettings s;
  EXPECT_FALSE(port.GetState(s));
  EXPECT_FALSE(port.SetState(Raw8N1(9600)));
  EXPECT_FALSE(port.SetTimeouts(kShortTimeouts));
}

TEST(SerialPort, ClosedPortFailsEveryCall) {
  SerialPort port;
  std::uint8_t byte = 0;
  LineSettings s;
  EXPECT_FALSE(port.GetState(s));
  EXPECT_FALSE(port.SetTimeouts(kShortTimeouts));
  EXPECT_EQ(port.Read(&byte, 1), -test::kErrorClosedPort);
  EXPECT_EQ(port.Write(&byte, 1).error, test::kErrorClosedPort);
}

TEST(SerialPort, SetStateRejectsDataBitsOutsideFiveToEight) {
  test::PtyPair pty;
  SerialPort port;
  ASSERT_EQ(port.Open(PortPath(pty)), 0);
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

TEST(SerialPort, EveryByteValuePassesBothWays) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, kShortTimeouts);
  const Bytes all = test::EveryByteValue();
  ASSERT_TRUE(pty.Write(all));
  EXPECT_EQ(ReadBytes(port, all.size()), all);
  const WriteResult w = port.Write(all.data(), all.size());
  EXPECT_EQ(w.written, all.size());
  EXPECT_EQ(w.error, 0);
  EXPECT_EQ(pty.ReadExactly(all.size(), std::chrono::seconds(2)), all);
}

// The receiver's read must end by itself about every 156 ms, so that it sees the stop signal,
// but must not return at once either, or the receiver would spin.
TEST(SerialPort, ReadWithTheConnectionsTimeOutsWaitsAboutTheirBound) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, kPortTimeouts);
  std::uint8_t buffer[16];
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, milliseconds(100));
  EXPECT_LT(took, milliseconds(1000));
}

// The receiver waits in a read nearly all the time; the tick's write goes out meanwhile.
TEST(SerialPort, WriteIsNotHeldUpByAPendingRead) {
  test::PtyPair pty;
  SerialPort port;
  Connect(port, pty, CommTimeouts{0, 0, 5000, 12, 144});
  auto reading = std::async(std::launch::async, [&port] {
    std::uint8_t byte = 0;
    return port.Read(&byte, 1);
  });
  std::this_thread::sleep_for(milliseconds(50));  // let the read start waiting
  const Bytes sent{0x12, 0x34, 0x56};
  const auto started = std::chrono::steady_clock::now();
  const WriteResult w = port.Write(sent.data(), sent.size());
  EXPECT_LT(std::chrono::steady_clock::now() - started, milliseconds(1000));
  EXPECT_EQ(w.written, sent.size());
  EXPECT_EQ(pty.ReadExactly(sent.size(), std::chrono::seconds(2)), sent);
  ASSERT_TRUE(pty.Write({0x01}));  // ends the read
  EXPECT_EQ(reading.get(), 1);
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
  EXPECT_EQ(w.error, test::kErrorWriteTimedOut);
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
  EXPECT_EQ(cut.error, test::kErrorWritesAborted);
  EXPECT_GT(cut.written, 0u);
  EXPECT_LT(cut.written, flood.size());

  const std::uint8_t byte = 0x41;
  const WriteResult later = port.Write(&byte, 1);
  EXPECT_EQ(later.error, test::kErrorWritesAborted);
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
  EXPECT_EQ(port.Write(&byte, 1).error, test::kErrorWritesAborted);
  EXPECT_TRUE(pty.ReadExactly(1, milliseconds(50)).empty());
}

}  // namespace
}  // namespace vor
