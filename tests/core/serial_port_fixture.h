#pragma once
// The serial port opened on a pseudo-terminal's slave as connecting opens it, for the serial
// port tests of every OS.
#include <chrono>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/serial_port.h"
#include "support/pty_pair.h"

namespace vor::test {

using Bytes = std::vector<std::uint8_t>;

constexpr CommTimeouts kShortTimeouts{10, 1, 20, 1, 200};
// The time-outs connecting sets.
constexpr CommTimeouts kPortTimeouts{10, 12, 144, 12, 144};

inline LineSettings Raw8N1(std::uint32_t baud) {
  LineSettings s;
  s.BaudRate = baud;
  return s;
}

// Opens the pair's slave (through its port name) the way connecting does: line settings, then time-outs.
inline void Connect(SerialPort& port, const test::PtyPair& pty, const CommTimeouts& timeouts) {
  ASSERT_EQ(port.Open(DevicePathForPort(pty.SlavePath())), 0);
  ASSERT_TRUE(port.SetState(Raw8N1(9600)));
  ASSERT_TRUE(port.SetTimeouts(timeouts));
}

// Calls Read until n bytes have come (a byte may arrive between two reads).
inline Bytes ReadBytes(SerialPort& port, std::size_t n) {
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

inline Bytes EveryByteValue() {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  return all;
}

// Once six bytes 1 to 6 wait: a read of two takes two, the next read the other four.
inline void ExpectReadsTakeTheWaitingBytesUpToMax(SerialPort& port) {
  std::uint8_t buffer[16] = {};
  ASSERT_EQ(port.Read(buffer, 2), 2);
  EXPECT_EQ(Bytes(buffer, buffer + 2), (Bytes{1, 2}));
  ASSERT_EQ(port.Read(buffer, sizeof buffer), 4);
  EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{3, 4, 5, 6}));
}

// Once six bytes 1 to 6 wait: the queue tells how many wait, and reading what waits takes them
// without waiting for more (with read time-outs far longer than the test).
inline void ExpectQueuedInputIsTakenWithoutWaiting(SerialPort& port) {
  const auto started = std::chrono::steady_clock::now();
  std::uint8_t buffer[16] = {};
  EXPECT_EQ(port.QueuedInput(), 6);
  ASSERT_EQ(port.ReadQueued(buffer, 2), 2);
  EXPECT_EQ(Bytes(buffer, buffer + 2), (Bytes{1, 2}));
  EXPECT_EQ(port.QueuedInput(), 4);
  ASSERT_EQ(port.ReadQueued(buffer, sizeof buffer), 4);
  EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{3, 4, 5, 6}));
  EXPECT_EQ(port.QueuedInput(), 0);
  EXPECT_EQ(port.ReadQueued(buffer, sizeof buffer), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30))
      << "a read of what waits waited for the time-out";
}

}  // namespace vor::test
