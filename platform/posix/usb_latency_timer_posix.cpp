#include <cstdlib>
#include <memory>

#include "platform/file_system.h"
#include "platform/usb_latency_timer.h"

namespace vor {

namespace {

// The kernel's name of the device: the last part of the path that the links lead to.
std::string DeviceName(const std::string& device_path) {
  const std::unique_ptr<char, void (*)(void*)> real(::realpath(device_path.c_str(), nullptr),
                                                    &std::free);
  const std::string path = real ? std::string(real.get()) : device_path;
  return path.substr(path.find_last_of('/') + 1);
}

// A decimal number of milliseconds and the line end the kernel adds; -1 for anything else.
int ParseMilliseconds(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == ' ')) --end;
  if (end == 0 || end > 6) return -1;
  int ms = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    ms = ms * 10 + (text[i] - '0');
  }
  return ms;
}

}  // namespace

UsbLatencyTimer UsbLatencyTimerReader::Read(const std::string& device_path_utf8) const {
  UsbLatencyTimer timer;
  const std::string name = DeviceName(device_path_utf8);
  if (name.empty() || name == "." || name == "..") return timer;
  timer.file = sysfs_root_ + "/class/tty/" + name + "/device/latency_timer";
  std::string contents;
  if (const int error = ReadRegularFile(timer.file, 64, contents)) {
    if (IsNoSuchFileError(error)) return timer;
    timer.state = UsbLatencyTimer::State::kUnreadable;
    timer.reason = FileErrorText(error);
    return timer;
  }
  timer.ms = ParseMilliseconds(contents);
  if (timer.ms < 0) {
    timer.ms = 0;
    timer.state = UsbLatencyTimer::State::kUnreadable;
    timer.reason = "not a number of milliseconds";
    return timer;
  }
  timer.state = UsbLatencyTimer::State::kRead;
  return timer;
}

}  // namespace vor
