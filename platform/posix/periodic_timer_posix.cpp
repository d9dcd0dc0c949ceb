// Periodic timer on a thread of its own, woken by a timerfd armed for one absolute
// CLOCK_MONOTONIC deadline at a time, after each tick: a periodic timerfd re-arms itself inside
// the read that wakes the thread, and on a virtual machine that can cost a trip through the host
// between the wake-up and the tick.
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "platform/periodic_timer.h"
#include "platform/posix/real_time_priority.h"
#include "platform/posix/timer_grid.h"

namespace vor {
namespace {

constexpr std::uint32_t kPeriodMin = 1;
constexpr std::uint32_t kPeriodMax = 1000000;
constexpr int kRealTimePriority = 10;

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, the timerfd's clock

timespec TimespecOf(Clock::duration d) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(d);
  return {static_cast<time_t>(s.count()),
          static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(d - s).count())};
}

// Waits for the armed deadline. False when the read failed for a reason other than a signal.
bool WaitForDeadline(int timer_fd) {
  for (;;) {
    std::uint64_t expirations = 0;
    if (read(timer_fd, &expirations, sizeof expirations) == sizeof expirations) return true;
    if (errno != EINTR) return false;
  }
}

bool Arm(int timer_fd, Clock::time_point deadline) {
  const itimerspec once{{0, 0}, TimespecOf(deadline.time_since_epoch())};
  return timerfd_settime(timer_fd, TFD_TIMER_ABSTIME, &once, nullptr) == 0;
}

}  // namespace

TimeCaps GetTimerCaps() { return {kPeriodMin, kPeriodMax}; }

// Linux has no system-wide timer resolution to raise: the timerfd is a high-resolution timer.
void BeginTimerResolution(std::uint32_t) {}
void EndTimerResolution(std::uint32_t) {}

struct PeriodicTimer::Impl {
  int timer_fd = -1;
  std::atomic<bool> stop_requested{false};
  std::atomic<std::uint64_t> skipped{0};
  std::atomic<ThreadScheduling> scheduling{};
  std::thread thread;

  void Run(std::chrono::milliseconds period, const std::function<void()>& tick);
};

void PeriodicTimer::Impl::Run(std::chrono::milliseconds period,
                              const std::function<void()>& tick) {
  // Best effort: without the privilege the timer runs at normal priority.
  scheduling.store(RaiseToRealTime(kRealTimePriority));
  const Clock::time_point start = GridStart(Clock::now());
  std::uint64_t due = 1;  // the next deadline's number on the grid: start + due periods
  for (;;) {
    // A Stop that came before this arming had its own overwritten, hence the check after it.
    if (!Arm(timer_fd, start + due * period) || stop_requested.load()) return;
    if (!WaitForDeadline(timer_fd) || stop_requested.load()) return;
    tick();
    // Deadlines that a late wake-up or a long tick overran are skipped, not caught up in a
    // burst, and counted.
    const auto periods_done = static_cast<std::uint64_t>((Clock::now() - start) / period);
    if (periods_done > due) skipped.fetch_add(periods_done - due);
    due = std::max(due, periods_done) + 1;
  }
}

PeriodicTimer::PeriodicTimer() : impl_(std::make_unique<Impl>()) {}

PeriodicTimer::~PeriodicTimer() { Stop(); }

int PeriodicTimer::Start(std::uint32_t period_ms, std::function<void()> tick) {
  if (period_ms < kPeriodMin || period_ms > kPeriodMax || !tick) return EINVAL;
  if (IsRunning()) return EBUSY;
  if (const int refused = TimerStartRefusedForTesting()) return refused;
  impl_->timer_fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (impl_->timer_fd < 0) return errno;
  impl_->stop_requested.store(false);
  impl_->skipped.store(0);
  impl_->scheduling.store({});
  try {
    impl_->thread = std::thread([impl = impl_.get(), period_ms, tick = std::move(tick)] {
      impl->Run(std::chrono::milliseconds(period_ms), tick);
    });
  } catch (const std::system_error& e) {  // no thread to be had
    close(impl_->timer_fd);
    impl_->timer_fd = -1;
    return e.code().value();
  }
  WaitTimerStartDelayForTesting();
  return 0;
}

void PeriodicTimer::Stop() {
  if (!IsRunning()) return;
  impl_->stop_requested.store(true);
  // A deadline long past: the waiting read returns at once.
  const itimerspec now{{0, 0}, {0, 1}};
  timerfd_settime(impl_->timer_fd, TFD_TIMER_ABSTIME, &now, nullptr);
  impl_->thread.join();
  close(impl_->timer_fd);
  impl_->timer_fd = -1;
}

bool PeriodicTimer::IsRunning() const { return impl_->thread.joinable(); }

std::uint64_t PeriodicTimer::SkippedDeadlines() const { return impl_->skipped.load(); }

ThreadScheduling PeriodicTimer::Scheduling() const { return impl_->scheduling.load(); }

}  // namespace vor
