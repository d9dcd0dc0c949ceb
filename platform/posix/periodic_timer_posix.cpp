// Periodic timer on a thread of its own, waking on absolute CLOCK_MONOTONIC deadlines.
#include <sys/prctl.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/periodic_timer.h"
#include "platform/posix/real_time_priority.h"

namespace vor {
namespace {

constexpr std::uint32_t kPeriodMin = 1;
constexpr std::uint32_t kPeriodMax = 1000000;
constexpr int kRealTimePriority = 10;

// Best effort: without the privilege the timer runs at normal priority.
ThreadScheduling TuneTimerThread() {
  // The kernel may otherwise defer the wake-up by up to 50 us to batch it with others.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  return RaiseToRealTime(kRealTimePriority);
}

}  // namespace

TimeCaps GetTimerCaps() { return {kPeriodMin, kPeriodMax}; }

// Linux has no system-wide timer resolution to raise: every sleep uses the high-resolution
// timers, and the timer thread asks for the least slack itself.
void BeginTimerResolution(std::uint32_t) {}
void EndTimerResolution(std::uint32_t) {}

struct PeriodicTimer::Impl {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop_requested = false;
  std::atomic<std::uint64_t> skipped{0};
  std::atomic<ThreadScheduling> scheduling{};
  std::thread thread;

  void Run(std::chrono::milliseconds period, const std::function<void()>& tick);
};

// The steady clock is CLOCK_MONOTONIC, and waiting on it wakes as precisely as
// clock_nanosleep while letting Stop interrupt the wait.
void PeriodicTimer::Impl::Run(std::chrono::milliseconds period,
                              const std::function<void()>& tick) {
  using Clock = std::chrono::steady_clock;
  scheduling.store(TuneTimerThread());
  const Clock::time_point start = Clock::now();
  Clock::time_point deadline = start + period;
  std::int64_t served = 1;  // the number of the deadline waited for
  std::unique_lock lock(mutex);
  for (;;) {
    if (wake.wait_until(lock, deadline, [this] { return stop_requested; })) return;
    lock.unlock();
    tick();
    lock.lock();
    // Deadlines that a long tick overran are skipped, not caught up in a burst, and counted.
    const std::int64_t periods_done = (Clock::now() - start) / period;
    if (periods_done > served) skipped.fetch_add(static_cast<std::uint64_t>(periods_done - served));
    served = periods_done + 1;
    deadline = start + served * period;
  }
}

PeriodicTimer::PeriodicTimer() : impl_(std::make_unique<Impl>()) {}

PeriodicTimer::~PeriodicTimer() { Stop(); }

int PeriodicTimer::Start(std::uint32_t period_ms, std::function<void()> tick) {
  if (period_ms < kPeriodMin || period_ms > kPeriodMax || !tick) return EINVAL;
  if (IsRunning()) return EBUSY;
  if (const int refused = TimerStartRefusedForTesting()) return refused;
  impl_->stop_requested = false;
  impl_->skipped.store(0);
  impl_->scheduling.store({});
  try {
    impl_->thread = std::thread([impl = impl_.get(), period_ms, tick = std::move(tick)] {
      impl->Run(std::chrono::milliseconds(period_ms), tick);
    });
  } catch (const std::system_error& e) {  // no thread to be had
    return e.code().value();
  }
  return 0;
}

void PeriodicTimer::Stop() {
  if (!IsRunning()) return;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop_requested = true;
  }
  impl_->wake.notify_one();
  impl_->thread.join();
}

bool PeriodicTimer::IsRunning() const { return impl_->thread.joinable(); }

std::uint64_t PeriodicTimer::SkippedDeadlines() const { return impl_->skipped.load(); }

ThreadScheduling PeriodicTimer::Scheduling() const { return impl_->scheduling.load(); }

}  // namespace vor
