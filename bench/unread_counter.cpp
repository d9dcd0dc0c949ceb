// What the program had not read when it was killed: holds the device end of the line open from
// before the program opens it, so that the line and its unread bytes outlive the program. On
// SIGUSR1 (the program is gone and the device stopped) it reads what is left until the line has
// been quiet for a second and prints one line of JSON.
//   unread_counter DEVICE_END READY_FILE
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: unread_counter DEVICE_END READY_FILE\n");
    return 2;
  }
  sigset_t told;
  sigemptyset(&told);
  sigaddset(&told, SIGUSR1);
  sigprocmask(SIG_BLOCK, &told, nullptr);
  // The line settings stay as the program sets them; nothing is read before the signal.
  const int fd = open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  std::ofstream(argv[2]) << "open\n";
  int signal = 0;
  sigwait(&told, &signal);
  std::uint64_t unread = 0;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) break;
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      unread += static_cast<std::uint64_t>(n);
    } else if (n == 0 || errno != EAGAIN) {
      break;
    }
  }
  close(fd);
  std::printf("{\"unread_bytes\": %llu}\n", static_cast<unsigned long long>(unread));
  return 0;
}
