#pragma once
// Periodic timer service: a thread of its own calling back on absolute deadlines.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/thread_scheduling.h"

namespace vor {

struct TimeCaps {
  std::uint32_t wPeriodMin = 0;
  std::uint32_t wPeriodMax = 0;
};

TimeCaps GetTimerCaps();
// Timer-resolution request around a connection; a no-op where the system needs none.
void BeginTimerResolution(std::uint32_t period_ms);
void EndTimerResolution(std::uint32_t period_ms);

// Tests: every Start fails with this error code, until called with 0.
void RefuseTimerStartsForTesting(int error);
// The error code set above, 0 when Start is not refused.
int TimerStartRefusedForTesting();
// Tests: every Start that succeeds returns this many milliseconds after the timer's thread has
// started, as on a busy processor, until called with 0.
void DelayTimerStartReturnsForTesting(std::uint32_t ms);
// Waits the delay set above; the backends call it once their timer runs.
void WaitTimerStartDelayForTesting();

class PeriodicTimer {
 public:
  PeriodicTimer();
  ~PeriodicTimer();  // stops
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // First call after one period. Ticks never overlap; missed deadlines are skipped. Returns 0,
  // or the system's error code when the timer could not be started.
  int Start(std::uint32_t period_ms, std::function<void()> tick);
  // Waits for a tick in progress; no tick starts afterwards. Never call from a tick.
  void Stop();
  bool IsRunning() const;
  // Deadlines skipped since Start because a tick ran past them; kept after Stop.
  std::uint64_t SkippedDeadlines() const;
  // What the timer's thread got, known before its first tick; kept after Stop.
  ThreadScheduling Scheduling() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vor
