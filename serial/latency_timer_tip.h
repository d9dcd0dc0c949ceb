#pragma once
// What pane 1's tooltip says of the adapter's latency timer while connected.
#include <string>

#include "platform/usb_latency_timer.h"

namespace vor {

// Empty unless the timer holds answers back by more than 1 ms, the least it can be set to.
std::u16string LatencyTimerTip(const UsbLatencyTimer& timer);

}  // namespace vor
