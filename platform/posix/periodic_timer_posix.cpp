// Periodic timer on a thread of its own, woken by a timerfd on absolute CLOCK_MONOTONIC
// deadlines: the kernel keeps the grid, the wake-up returns from one blocking read straight to
// the tick, with no timer slack and no lock to take again, as a plain clock_nanosleep loop would.
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "platform/periodic_timer.h"
#include "platform/posix/real_time_priority.h"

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

// The deadlines that passed since the last read, waiting for the next one when none has.
// 0 when the read failed for a reason other than a signal.
std::uint64_t WaitForDeadlines(int timer_fd) {
  for (;;) {
    std::uint64_t expirations = 0;
    if (read(timer_fd, &expirations, sizeof expirations) == sizeof expirations) return expirations;
    if (errno != EINTR) return 0;
  }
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
  const Clock::time_point start = Clock::now();
  const itimerspec grid{TimespecOf(period), TimespecOf((start + period).time_since_epoch())};
  // Armed here rather than in Start, so the first deadline is a period after the thread is
  // ready; a Stop that came first has its own arming overwritten, hence the check after it.
  if (timerfd_settime(timer_fd, TFD_TIMER_ABSTIME, &grid, nullptr) != 0) return;
  std::uint64_t reported = 0;  // deadlines the timerfd has reported
  for (;;) {
    if (stop_requested.load()) return;
    const std::uint64_t passed = WaitForDeadlines(timer_fd);
    if (passed == 0 || stop_requested.load()) return;
    reported += passed;
    // A wake-up later than a whole period missed the deadlines between.
    if (passed > 1) skipped.fetch_add(passed - 1);
    tick();
    // Deadlines that a long tick overran are skipped, not caught up in a burst, and counted.
    const auto periods_done = static_cast<std::uint64_t>((Clock::now() - start) / period);
    if (periods_done > reported) {
      const std::uint64_t overrun = WaitForDeadlines(timer_fd);  // at once: they have passed
      reported += overrun;
      skipped.fetch_add(overrun);
    }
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
