// Serial port on a POSIX terminal device. Line settings go through termios2 (any speed), so
// this file must not include <termios.h>.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/posix/serial_line_termios.h"
#include "platform/serial_port.h"

namespace vor {
namespace {

using Clock = std::chrono::steady_clock;

// Rounded up, so that poll() does not wake just before the deadline and go round again.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

Clock::time_point DeadlineAfter(std::uint64_t milliseconds) {
  return Clock::now() + std::chrono::milliseconds(milliseconds);
}

// The line settings of a terminal that is a line of its own. A pseudo-terminal master (what
// /dev/ptmx opens) has settings too, but it is a new terminal nobody listens on.
bool ReadLine(int fd, struct termios2& t) {
  if (fd < 0 || ::ioctl(fd, TCGETS2, &t) != 0) return false;
  unsigned int pty_number = 0;
  return ::ioctl(fd, TIOCGPTN, &pty_number) != 0;
}

}  // namespace

struct SerialPort::Handles {
  int fd = -1;
  int abort_fd = -1;  // readable once writes are aborted, so a waiting write wakes
};

SerialPort::SerialPort() : handles_(std::make_unique<Handles>()) {
  handles_->abort_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SerialPort::~SerialPort() {
  Close();
  if (handles_->abort_fd >= 0) ::close(handles_->abort_fd);
}

int SerialPort::Open(const std::string& device_path) {
  if (handles_->fd >= 0) return EBUSY;
  const int fd = ::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  // TIOCEXCL alone does not stop a privileged second opener; the lock stops everyone who
  // opens the port through this class.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    return error;
  }
  // O_NONBLOCK keeps a FIFO or a modem line without carrier from blocking the open.
  ::ioctl(fd, TIOCEXCL);  // fails on a device that is no terminal; GetState tells that later
  handles_->fd = fd;
  timeouts_ = {};
  std::uint64_t count = 0;
  while (::read(handles_->abort_fd, &count, sizeof count) > 0) {
  }
  writes_aborted_.store(false);
  return 0;
}

bool SerialPort::IsOpen() const { return handles_->fd >= 0; }

// Without the flush, closing a real port waits until the driver has sent what it holds, up to
// the driver's closing wait (30 s by default) when the device holds the line. The input is not
// flushed: what the device sent belongs to whoever reads the port.
void SerialPort::Close() {
  if (handles_->fd < 0) return;
  ::ioctl(handles_->fd, TCFLSH, TCOFLUSH);
  ::ioctl(handles_->fd, TIOCNXCL);
  ::close(handles_->fd);  // also releases the lock
  handles_->fd = -1;
}

bool SerialPort::GetState(LineSettings& settings) const {
  struct termios2 t {};
  if (!ReadLine(handles_->fd, t)) return false;
  settings = DecodeLineSettings(t);
  return true;
}

bool SerialPort::SetState(const LineSettings& settings) {
  struct termios2 t {};
  if (!ReadLine(handles_->fd, t)) return false;
  const bool all_taken = ApplyLineSettings(settings, t);
  return ::ioctl(handles_->fd, TCSETS2, &t) == 0 && all_taken;
}

bool SerialPort::SetTimeouts(const CommTimeouts& timeouts) {
  struct termios2 t {};
  if (!ReadLine(handles_->fd, t)) return false;
  timeouts_ = timeouts;
  return true;
}

// A terminal has no time-outs of its own: Read and Write apply these.
bool SerialPort::GetTimeouts(CommTimeouts& timeouts) const {
  if (handles_->fd < 0) return false;
  timeouts = timeouts_;
  return true;
}

// ReadIntervalTimeout is not needed: the read takes only bytes that are already waiting once
// the first one has come.
long SerialPort::Read(std::uint8_t* buffer, std::size_t max) {
  if (handles_->fd < 0) return -EBADF;
  if (max == 0) return 0;
  const auto deadline = DeadlineAfter(std::uint64_t{timeouts_.ReadTotalTimeoutMultiplier} +
                                      timeouts_.ReadTotalTimeoutConstant);
  // Read first, poll only when nothing is waiting: during a flood every read finds bytes, and
  // the poll would double the system calls per read.
  bool hung_up = false;
  for (;;) {
    const long got = ReadQueued(buffer, max);
    if (got != 0) return got;
    if (hung_up) return -EIO;
    if (Clock::now() >= deadline) return 0;
    pollfd p{handles_->fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    if (ready == 0) return 0;
    hung_up = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }
}

long SerialPort::QueuedInput() const {
  if (handles_->fd < 0) return -EBADF;
  int waiting = 0;
  if (::ioctl(handles_->fd, TIOCINQ, &waiting) != 0) return -errno;
  return waiting;
}

// The descriptor is non-blocking: a read takes what is there.
long SerialPort::ReadQueued(std::uint8_t* buffer, std::size_t max) {
  if (handles_->fd < 0) return -EBADF;
  if (max == 0) return 0;
  for (;;) {
    const ssize_t got = ::read(handles_->fd, buffer, max);
    if (got > 0) return static_cast<long>(got);
    if (got == 0) return -EIO;  // the terminal was hung up
    if (errno == EINTR) continue;
    return errno == EAGAIN ? 0 : -errno;
  }
}

void SerialPort::AbortWrites() {
  writes_aborted_.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(handles_->abort_fd, &one, sizeof one);
}

WriteResult SerialPort::Write(const std::uint8_t* bytes, std::size_t n) {
  WriteResult result;
  if (n == 0) return result;
  if (handles_->fd < 0) {
    result.error = EBADF;
    return result;
  }
  if (writes_aborted_.load()) {
    result.error = ECANCELED;
    return result;
  }
  const auto deadline =
      DeadlineAfter(std::uint64_t{timeouts_.WriteTotalTimeoutMultiplier} * n +
                    timeouts_.WriteTotalTimeoutConstant);
  while (result.written < n) {
    const ssize_t put = ::write(handles_->fd, bytes + result.written, n - result.written);
    if (put > 0) {
      result.written += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) {
      result.error = errno;
      return result;
    }
    const int left = MillisecondsLeft(deadline);
    if (left == 0) {
      result.error = ETIMEDOUT;
      return result;
    }
    pollfd p[2] = {{handles_->fd, POLLOUT, 0}, {handles_->abort_fd, POLLIN, 0}};
    const int ready = ::poll(p, 2, left);
    if (ready < 0 && errno != EINTR) {
      result.error = errno;
      return result;
    }
    if (p[1].revents & POLLIN) {
      result.error = ECANCELED;
      return result;
    }
    if (ready > 0 && !(p[0].revents & POLLOUT)) {
      result.error = EIO;
      return result;
    }
  }
  return result;
}

}  // namespace vor
