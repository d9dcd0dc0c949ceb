#pragma once
// A device that floods the program with a pattern in which every lost, doubled or reordered byte
// shows, for the tests of what disconnecting and ending keep of what the device sent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "support/pty_pair.h"

namespace vor::test {

// The flood's bytes from offset `from`, n of them: 8-digit counters, each followed by ';'.
std::string FloodPattern(std::size_t from, std::size_t n);

// Expects what the logs hold, followed by what waits unread, to be the flood's first `sent`
// bytes, each once and in order; records sent_bytes and lost_bytes for the test's figures.
void ExpectTheWholeFlood(const std::string& logged, const std::string& unread, std::size_t sent);

class FloodingDevice {
 public:
  // Sends at once, in chunks of `chunk` bytes with `pause` after each (zero: as fast as the line
  // takes them), until stopped.
  FloodingDevice(PtyPair& pty, std::size_t chunk, std::chrono::microseconds pause);
  ~FloodingDevice();
  FloodingDevice(const FloodingDevice&) = delete;
  FloodingDevice& operator=(const FloodingDevice&) = delete;

  // Stops sending, and takes through the pair's own slave descriptor what waits at the port
  // unread. Call while the program does not hold the port.
  std::string StopAndTakeUnread();
  // Bytes the device has sent.
  std::size_t Sent() const { return sent_.load(); }

 private:
  PtyPair& pty_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<std::size_t> sent_{0};
  std::thread thread_;
};

}  // namespace vor::test
