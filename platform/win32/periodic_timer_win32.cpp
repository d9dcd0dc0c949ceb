// Periodic timer on a thread of its own, woken by a waitable timer on absolute deadlines of the
// performance counter.
#include <windows.h>
#include <timeapi.h>

#include <atomic>
#include <system_error>
#include <thread>

#include "platform/monotonic_counter.h"
#include "platform/periodic_timer.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace vor {
namespace {

constexpr std::uint32_t kPeriodMin = 1;
constexpr std::uint32_t kPeriodMax = 1000000;
constexpr std::int64_t kHundredNanosecondsPerSecond = 10000000;

}  // namespace

TimeCaps GetTimerCaps() { return {kPeriodMin, kPeriodMax}; }

void BeginTimerResolution(std::uint32_t period_ms) { timeBeginPeriod(period_ms); }
void EndTimerResolution(std::uint32_t period_ms) { timeEndPeriod(period_ms); }

struct PeriodicTimer::Impl {
  HANDLE stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE timer = nullptr;
  // Without the high-resolution kind the system clock's granularity decides, so it is raised
  // to 1 ms for as long as this timer runs.
  bool raised_resolution = false;
  std::atomic<std::uint64_t> skipped{0};
  std::atomic<ThreadScheduling> scheduling{};
  std::thread thread;

  ~Impl() { CloseHandle(stop_event); }
  bool CreateTimer();
  void ReleaseTimer();
  // False once Stop has been asked for.
  bool WaitUntil(std::int64_t deadline, std::int64_t frequency);
  void Run(std::uint32_t period_ms, const std::function<void()>& tick);
};

bool PeriodicTimer::Impl::CreateTimer() {
  timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                 TIMER_ALL_ACCESS);
  if (timer != nullptr) return true;
  // Refused before Windows 10 1803.
  timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  if (timer == nullptr) return false;
  raised_resolution = timeBeginPeriod(1) == TIMERR_NOERROR;
  return true;
}

void PeriodicTimer::Impl::ReleaseTimer() {
  CloseHandle(timer);
  timer = nullptr;
  if (raised_resolution) timeEndPeriod(1);
  raised_resolution = false;
}

// The timer is set relative to now for what is left to the deadline, and set again should it
// fire before the counter has reached the deadline.
bool PeriodicTimer::Impl::WaitUntil(std::int64_t deadline, std::int64_t frequency) {
  const HANDLE handles[] = {stop_event, timer};
  for (;;) {
    const std::int64_t left = deadline - ReadMonotonicCounter();
    if (left <= 0) return WaitForSingleObject(stop_event, 0) != WAIT_OBJECT_0;
    LARGE_INTEGER due{};
    due.QuadPart = -((left * kHundredNanosecondsPerSecond + frequency - 1) / frequency);
    if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      // Never spin: without a timer the stop signal alone paces the wait.
      if (WaitForSingleObject(stop_event, 1) == WAIT_OBJECT_0) return false;
      continue;
    }
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0) return false;
  }
}

void PeriodicTimer::Impl::Run(std::uint32_t period_ms, const std::function<void()>& tick) {
  scheduling.store(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL)
                       ? ThreadScheduling{ThreadScheduling::Policy::kTimeCritical, 0, false}
                       : ThreadScheduling{ThreadScheduling::Policy::kNormal, 0, false});
  const std::int64_t frequency = MonotonicCounterFrequency();
  const std::int64_t period = frequency * period_ms / 1000;
  const std::int64_t start = ReadMonotonicCounter();
  std::int64_t served = 1;  // the number of the deadline waited for
  while (WaitUntil(start + served * period, frequency)) {
    tick();
    // Deadlines that a long tick overran are skipped, not caught up in a burst, and counted.
    const std::int64_t periods_done = (ReadMonotonicCounter() - start) / period;
    if (periods_done > served) skipped.fetch_add(static_cast<std::uint64_t>(periods_done - served));
    served = periods_done + 1;
  }
}

PeriodicTimer::PeriodicTimer() : impl_(std::make_unique<Impl>()) {}

PeriodicTimer::~PeriodicTimer() { Stop(); }

int PeriodicTimer::Start(std::uint32_t period_ms, std::function<void()> tick) {
  if (period_ms < kPeriodMin || period_ms > kPeriodMax || !tick) return ERROR_INVALID_PARAMETER;
  if (IsRunning()) return ERROR_BUSY;
  if (const int refused = TimerStartRefusedForTesting()) return refused;
  if (impl_->stop_event == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  if (!impl_->CreateTimer()) return static_cast<int>(GetLastError());
  ResetEvent(impl_->stop_event);
  impl_->skipped.store(0);
  impl_->scheduling.store({});
  try {
    impl_->thread = std::thread([impl = impl_.get(), period_ms, tick = std::move(tick)] {
      impl->Run(period_ms, tick);
    });
  } catch (const std::system_error&) {  // no thread to be had
    impl_->ReleaseTimer();
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  WaitTimerStartDelayForTesting();
  return 0;
}

void PeriodicTimer::Stop() {
  if (!IsRunning()) return;
  SetEvent(impl_->stop_event);
  impl_->thread.join();
  impl_->ReleaseTimer();
}

bool PeriodicTimer::IsRunning() const { return impl_->thread.joinable(); }

std::uint64_t PeriodicTimer::SkippedDeadlines() const { return impl_->skipped.load(); }

ThreadScheduling PeriodicTimer::Scheduling() const { return impl_->scheduling.load(); }

}  // namespace vor
