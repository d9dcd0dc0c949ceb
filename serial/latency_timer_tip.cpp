/*
 * Turns a latency reading into tooltip text: 16 ms read gives a line, an unreadable timer none.
 */
#include "serial/latency_timer_tip.h"

#include "app/text.h"

namespace vor {

std::u16string LatencyTimerTip(const UsbLatencyTimer& timer) {
  if (timer.state != UsbLatencyTimer::State::kRead || timer.ms <= 1) return {};
  return FormatText("USBアダプタのlatency_timer: %dミリ秒．応答は最大%dミリ秒遅れて届くことがあります．",
                    timer.ms, timer.ms);
}

}  // namespace vor
