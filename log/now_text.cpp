/*
 * Reads the local time in one place, so that a clock set by a test replaces both the current
 * moment and a given instant, then formats it as clock text or as a file stamp. One mutex guards
 * the replaceable clock between threads.
 */
#include "log/now_text.h"

#include <mutex>
#include <utility>

#include "app/text.h"
#include "log/file_stamp.h"
#include "platform/local_time.h"

namespace vor {
namespace {

std::mutex& ClockLock() {
  static std::mutex lock;
  return lock;
}

std::function<std::tm()>& TestClock() {
  static std::function<std::tm()> clock;
  return clock;
}

std::tm ClockAt(std::time_t at) {
  {
    std::lock_guard<std::mutex> hold(ClockLock());
    // Runs with the lock held, and the mutex is not recursive: a test clock must not call these
    // functions.
    if (TestClock()) return TestClock()();
  }
  return LocalTime(at);
}

std::tm ReadClock() { return ClockAt(std::time(nullptr)); }

std::u16string ClockText(const std::tm& t) {
  return FormatText("%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
}

}  // namespace

std::u16string FormatNowText(int kind) {
  if (kind != 0 && kind != 1 && kind != 2) return {};
  const std::tm t = ReadClock();
  if (kind == 0) return ClockText(t);
  // tm counts years from 1900 and months from 0.
  return FromUtf8(FileStampText(
      {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec}));
}

std::u16string FormatClockText(std::chrono::system_clock::time_point at) {
  return ClockText(ClockAt(std::chrono::system_clock::to_time_t(at)));
}

void SetClockForTesting(std::function<std::tm()> clock) {
  std::lock_guard<std::mutex> hold(ClockLock());
  TestClock() = std::move(clock);
}

}  // namespace vor
