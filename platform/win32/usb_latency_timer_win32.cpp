#include "platform/usb_latency_timer.h"

namespace vor {

// The drivers keep it in the registry under the adapter's device key, which the program does not
// read.
UsbLatencyTimer UsbLatencyTimerReader::Read(const std::string& /*device_path_utf8*/) const {
  UsbLatencyTimer timer;
  timer.state = UsbLatencyTimer::State::kNotReadableOnThisSystem;
  return timer;
}

}  // namespace vor
