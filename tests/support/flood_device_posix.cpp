/*
 * Makes a byte stream whose content follows from the offset alone, so what arrived can be checked
 * without keeping what was sent. The device's thread writes it chunk by chunk; stopping sets a
 * flag, drains the slave end until the writer is done and the line is quiet, then joins the
 * thread.
 */
#include "support/flood_device.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vor::test {

namespace {
constexpr std::size_t kCounterBytes = 9;  // "00000000;"
}  // namespace

std::string FloodPattern(std::size_t from, std::size_t n) {
  std::string bytes;
  bytes.reserve(n);
  for (std::size_t at = from; at < from + n; ++at) {
    const std::size_t digit = at % kCounterBytes;
    if (digit == kCounterBytes - 1) {
      bytes.push_back(';');
      continue;
    }
    std::size_t counter = at / kCounterBytes;
    // Drops the digits to the right of this one. Byte 114 is digit 6 of counter 12, so one
    // division leaves 1; byte 115 is digit 7 and gives 2, within "00000012;".
    for (std::size_t d = digit + 1; d < kCounterBytes - 1; ++d) counter /= 10;
    bytes.push_back(static_cast<char>('0' + counter % 10));
  }
  return bytes;
}

void ExpectTheWholeFlood(const std::string& logged, const std::string& unread, std::size_t sent) {
  const std::string got = logged + unread;
  testing::Test::RecordProperty("sent_bytes", static_cast<int>(sent));
  testing::Test::RecordProperty("lost_bytes", static_cast<int>(sent) - static_cast<int>(got.size()));
  EXPECT_GT(logged.size(), 0u);
  EXPECT_EQ(got.size(), sent) << "logged " << logged.size() << ", unread " << unread.size();
  // As long as what arrived, not as what was sent, so the comparison stays within both strings.
  const std::string expected = FloodPattern(0, got.size());
  const auto departure = std::mismatch(got.begin(), got.end(), expected.begin()).first;
  EXPECT_TRUE(departure == got.end()) << "the flood breaks off at byte " << departure - got.begin();
}

FloodingDevice::FloodingDevice(PtyPair& pty, std::size_t chunk, std::chrono::microseconds pause)
    : pty_(pty) {
  thread_ = std::thread([this, chunk, pause] {
    while (!stop_.load()) {
      // The count sent so far is also the pattern's offset, so the counters run on across chunks.
      const std::string bytes = FloodPattern(sent_.load(), chunk);
      if (!pty_.Write(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) break;
      sent_.fetch_add(chunk);
      if (pause.count() != 0) std::this_thread::sleep_for(pause);
    }
    done_.store(true);
  });
}

FloodingDevice::~FloodingDevice() {
  if (thread_.joinable()) StopAndTakeUnread();
}

// A write that waits for room ends once the unread bytes are taken. The pseudo-terminal hands
// written bytes to the reading side a little later: the line is read until it has been quiet a
// while after the last write.
std::string FloodingDevice::StopAndTakeUnread() {
  stop_.store(true);
  std::string unread;
  for (;;) {
    // Read before the poll, so that the 500 ms of quiet that end the loop begin after the last
    // write.
    const bool done = done_.load();
    pollfd p{pty_.SlaveFd(), POLLIN, 0};
    const int ready = ::poll(&p, 1, done ? 500 : 20);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      if (done) break;
      continue;
    }
    char buffer[4096];
    const ssize_t got = ::read(pty_.SlaveFd(), buffer, sizeof buffer);
    if (got <= 0) break;
    unread.append(buffer, static_cast<std::size_t>(got));
  }
  thread_.join();
  return unread;
}

}  // namespace vor::test
