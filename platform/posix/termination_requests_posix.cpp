#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/termination_requests.h"

namespace vor {

namespace {

// SIGTERM: a logout or a shutdown; SIGHUP: the terminal closed; SIGINT: Ctrl-C.
constexpr int kRequests[] = {SIGTERM, SIGHUP, SIGINT};

volatile sig_atomic_t g_write_fd = -1;

// Only async-signal-safe calls: one write to a non-blocking pipe (a full pipe already holds a
// request, so losing this byte loses nothing).
void OnRequest(int signal_number) {
  const int saved_errno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal_number);
  [[maybe_unused]] const ssize_t written = ::write(g_write_fd, &byte, 1);
  errno = saved_errno;
}

}  // namespace

int CatchTerminationRequests() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  g_write_fd = fds[1];
  struct sigaction action {};
  action.sa_handler = OnRequest;
  sigemptyset(&action.sa_mask);
  // The other threads' reads and waits go on undisturbed.
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kRequests) ::sigaction(signal_number, &action, nullptr);
  return fds[0];
}

void TakeTerminationRequests(int fd) {
  unsigned char bytes[64];
  while (::read(fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace vor
