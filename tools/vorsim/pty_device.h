#pragma once
// The device end of a pseudo-terminal pair, reachable at a symbolic link, played on the master.
#include <memory>
#include <string>

namespace vorsim {

class PtyDevice {
 public:
  // Opens a raw, non-blocking master and points `link` at its device end. On failure returns
  // null and says why in `error`.
  static std::unique_ptr<PtyDevice> Create(const std::string& link, std::string& error);
  ~PtyDevice();  // removes the link if it is still ours
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;

  int master_fd() const { return master_fd_; }
  // Readable when the device end has been opened or closed.
  int watch_fd() const { return watch_fd_; }
  const std::string& device_path() const { return device_path_; }
  const std::string& link() const { return link_; }

  // Consumes the pending open and close notices; true when one of them was an open.
  bool TakeOpenNotices();
  // The device end reads without line editing and echo, as a serial line would.
  bool DeviceEndIsRaw() const;

 private:
  PtyDevice() = default;
  int master_fd_ = -1;
  int watch_fd_ = -1;
  std::string device_path_;
  std::string link_;
};

}  // namespace vorsim
