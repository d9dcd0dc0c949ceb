#include "pty_device.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vorsim {

namespace {

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string ReadLink(const std::string& path) {
  std::array<char, 4096> target{};
  const ssize_t n = readlink(path.c_str(), target.data(), target.size() - 1);
  return n < 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::unique_ptr<PtyDevice> PtyDevice::Create(const std::string& link, std::string& error) {
  std::unique_ptr<PtyDevice> dev(new PtyDevice);
  dev->master_fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (dev->master_fd_ < 0) {
    error = Failure("posix_openpt");
    return nullptr;
  }
  if (grantpt(dev->master_fd_) != 0 || unlockpt(dev->master_fd_) != 0) {
    error = Failure("grantpt/unlockpt");
    return nullptr;
  }
  const char* name = ptsname(dev->master_fd_);
  if (!name) {
    error = Failure("ptsname");
    return nullptr;
  }
  dev->device_path_ = name;

  // The line settings of the pair are those of the device end; whoever opens it starts raw.
  termios tio{};
  if (tcgetattr(dev->master_fd_, &tio) != 0) {
    error = Failure("tcgetattr");
    return nullptr;
  }
  cfmakeraw(&tio);
  if (tcsetattr(dev->master_fd_, TCSANOW, &tio) != 0) {
    error = Failure("tcsetattr");
    return nullptr;
  }

  // We keep no descriptor of the device end ourselves (a program that opens it exclusively must
  // be able to open it again), so we learn about its opening from the file system instead.
  dev->watch_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (dev->watch_fd_ < 0 ||
      inotify_add_watch(dev->watch_fd_, name, IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    error = Failure("inotify");
    return nullptr;
  }

  struct stat st {};
  if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    error = link + " exists and is not a symbolic link";
    return nullptr;
  }
  // Replace an old link in one step, so a program never finds the path missing.
  const std::string staged = link + ".new";
  unlink(staged.c_str());
  if (symlink(name, staged.c_str()) != 0 || rename(staged.c_str(), link.c_str()) != 0) {
    error = Failure(("linking " + link).c_str());
    unlink(staged.c_str());
    return nullptr;
  }
  dev->link_ = link;
  return dev;
}

PtyDevice::~PtyDevice() {
  if (!link_.empty() && ReadLink(link_) == device_path_) unlink(link_.c_str());
  if (watch_fd_ >= 0) close(watch_fd_);
  if (master_fd_ >= 0) close(master_fd_);
}

bool PtyDevice::TakeOpenNotices() {
  bool opened = false;
  alignas(inotify_event) std::array<char, 4096> buf;
  for (;;) {
    const ssize_t n = read(watch_fd_, buf.data(), buf.size());
    if (n <= 0) return opened;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buf.data() + at, sizeof event);
      opened = opened || (event.mask & IN_OPEN);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
    }
  }
}

bool PtyDevice::DeviceEndIsRaw() const {
  termios tio{};
  return tcgetattr(master_fd_, &tio) == 0 && !(tio.c_lflag & (ICANON | ECHO));
}

}  // namespace vorsim
