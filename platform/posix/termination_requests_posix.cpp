#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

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

// Blocks in the pipe's read end for the whole run; the process ends around it.
void HandOverRequests(int read_fd) {
  for (;;) {
    unsigned char byte = 0;
    const ssize_t got = ::read(read_fd, &byte, 1);
    if (got == 1) {
      HandOverTerminationRequest();
    } else if (got < 0 && errno != EINTR) {
      return;
    }
  }
}

}  // namespace

bool CatchTerminationRequests() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  if (::fcntl(fds[1], F_SETFL, O_NONBLOCK) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  g_write_fd = fds[1];
  std::thread(HandOverRequests, fds[0]).detach();
  struct sigaction action {};
  action.sa_handler = OnRequest;
  sigemptyset(&action.sa_mask);
  // The other threads' reads and waits go on undisturbed.
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kRequests) ::sigaction(signal_number, &action, nullptr);
  return true;
}

}  // namespace vor
