/*
 * Plays the device through the master descriptor of a POSIX pseudo-terminal. The constructor opens
 * both ends; a step that fails there records a test failure and returns early, with unopened
 * descriptors left at -1. Write and ReadExactly loop because one call may move only part of the
 * bytes. CloseMaster resets the descriptor to -1, so the destructor can call it again and a later
 * ReadExactly returns nothing.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace vor::test {

PtyPair::PtyPair() {
  master_fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // The slave cannot be opened before grantpt and unlockpt have succeeded.
  if (master_fd_ < 0 || grantpt(master_fd_) != 0 || unlockpt(master_fd_) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return;
  }
  char name[128];
  if (ptsname_r(master_fd_, name, sizeof name) != 0) {
    ADD_FAILURE() << "ptsname: " << std::strerror(errno);
    return;
  }
  slave_path_ = name;
  slave_fd_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  if (slave_fd_ < 0 || tcgetattr(slave_fd_, &raw) != 0) {
    ADD_FAILURE() << "slave " << slave_path_ << ": " << std::strerror(errno);
    return;
  }
  cfmakeraw(&raw);
  tcsetattr(slave_fd_, TCSANOW, &raw);
}

PtyPair::~PtyPair() {
  CloseMaster();
  if (slave_fd_ >= 0) close(slave_fd_);
}

bool PtyPair::Write(const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(master_fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

std::vector<std::uint8_t> PtyPair::ReadExactly(std::size_t n, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  std::vector<std::uint8_t> got;
  while (got.size() < n && master_fd_ >= 0) {
    // Rounded up, so that 0.4 ms left still polls for 1 ms instead of counting as time-out.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{master_fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    std::uint8_t buffer[4096];
    // Never asks for more than is still wanted: further bytes stay queued for the next call.
    const std::size_t want = std::min(n - got.size(), sizeof buffer);
    const ssize_t count = read(master_fd_, buffer, want);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    got.insert(got.end(), buffer, buffer + count);
  }
  return got;
}

void PtyPair::CloseMaster() {
  if (master_fd_ < 0) return;
  close(master_fd_);
  master_fd_ = -1;
}

}  // namespace vor::test
