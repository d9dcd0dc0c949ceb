/*
 * Opens a terminal device and switches it to raw mode; the caller owns the returned descriptor and
 * closes it.
 */
#include "raw_port.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bench {

int OpenRawPort(const std::string& path, int read_timeout_ds) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
    return -1;
  }
  termios tio{};
  tcgetattr(fd, &tio);
  cfmakeraw(&tio);
  // With a timeout, VMIN 0 lets read return 0 after VTIME tenths: 10 gives one second. Without
  // one, VMIN 1 blocks until a byte comes.
  tio.c_cc[VMIN] = read_timeout_ds > 0 ? 0 : 1;
  tio.c_cc[VTIME] = static_cast<cc_t>(read_timeout_ds);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace bench
