#pragma once
// The latency timer of a USB serial adapter: how long the adapter holds bytes that came in before
// it hands them to the host, so the least delay of every answer's arrival. Read where the
// adapter's driver shows it. One backend per OS.
#include <string>
#include <utility>

namespace vor {

struct UsbLatencyTimer {
  enum class State {
    kRead,        // ms holds it
    kNotExposed,  // the port's driver shows none (no USB adapter, or a driver without one)
    kUnreadable,  // the driver's file is there but gave no value: reason says why
    kNotReadableOnThisSystem,  // Windows keeps it in the driver's registry keys only
  };
  State state = State::kNotExposed;
  int ms = 0;
  std::string file;    // the file read or looked for (UTF-8); empty where there is none
  std::string reason;  // for kUnreadable
};

class UsbLatencyTimerReader {
 public:
  // sysfs_root: the folder where the system's device tree is mounted; a tree of the same shape
  // elsewhere reads the same way.
  explicit UsbLatencyTimerReader(std::string sysfs_root = "/sys")
      : sysfs_root_(std::move(sysfs_root)) {}

  // The timer of the device that the path leads to, through symbolic links such as the stable
  // names under /dev/serial/by-id/.
  UsbLatencyTimer Read(const std::string& device_path_utf8) const;

 private:
  std::string sysfs_root_;
};

}  // namespace vor
