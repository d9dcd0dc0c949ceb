/*
 * Runs the periodic timer on real time and checks its start, ticks and stop. Callbacks run while
 * the test thread waits, so what they share is atomic or guarded by a mutex, and a test stops the
 * timer before it judges the final counts. Timing checks use generous limits or one-sided bounds,
 * so a slow machine does not fail them.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/periodic_timer.h"

namespace vor {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Counts ticks and lets the test wait for a number of them.
class TickCounter {
 public:
  void Tick() {
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  // Waits until at least `n` ticks have come in all, not `n` more; gives up after 2 s and returns
  // false.
  bool WaitFor(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(2), [&] { return count_ >= n; });
  }
  int Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

TEST(PeriodicTimer, CapsAreOneToOneMillionMilliseconds) {
  const TimeCaps caps = GetTimerCaps();
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(caps.wPeriodMax, 1000000u);
}

TEST(PeriodicTimer, StartRejectsPeriodsOutsideTheCaps) {
  PeriodicTimer timer;
  // 0 lies just below the lowest period and 1000001 just above the highest; both are refused with
  // a nonzero code.
  EXPECT_NE(timer.Start(0, [] {}), 0);
  EXPECT_NE(timer.Start(1000001, [] {}), 0);
  EXPECT_FALSE(timer.IsRunning());
}

TEST(PeriodicTimer, TicksUntilStopped) {
  TickCounter ticks;
  PeriodicTimer timer;
  ASSERT_EQ(timer.Start(5, [&] { ticks.Tick(); }), 0);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_NE(timer.Start(5, [] {}), 0) << "one timer runs at a time";
  EXPECT_TRUE(ticks.WaitFor(3));
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());

  // Taken after Stop has returned, so a single late tick would change the count.
  const int after_stop = ticks.Count();
  std::this_thread::sleep_for(milliseconds(30));  // six periods
  EXPECT_EQ(ticks.Count(), after_stop);
}

TEST(PeriodicTimer, StopWaitsForTheTickInProgress) {
  std::atomic<bool> in_tick{false};
  std::atomic<bool> tick_finished{false};
  PeriodicTimer timer;
  ASSERT_EQ(timer.Start(1, [&] {
    in_tick = true;
    std::this_thread::sleep_for(milliseconds(100));
    tick_finished = true;
  }), 0);
  while (!in_tick) std::this_thread::sleep_for(milliseconds(1));
  // Called during the 100 ms sleep of a tick. The callback uses this test's locals, so Stop must
  // not return before it ends.
  timer.Stop();
  EXPECT_TRUE(tick_finished);
}

TEST(PeriodicTimer, StopWakesALongWaitAtOnce) {
  PeriodicTimer timer;
  ASSERT_EQ(timer.Start(1000000, [] {}), 0);
  const auto before = Clock::now();
  timer.Stop();
  // The period is 1000 s, so returning within 2 s means Stop interrupted the wait.
  EXPECT_LT(Clock::now() - before, std::chrono::seconds(2));
  EXPECT_FALSE(timer.IsRunning());
}

// After a tick that overran ten deadlines, the ticks come no faster than the deadlines
// that are still ahead: in a span of E ms there are at most E / period + 1 of them.
TEST(PeriodicTimer, OverrunDeadlinesAreSkipped) {
  constexpr int kPeriodMs = 10;
  std::mutex mutex;
  bool first = true;
  Clock::time_point long_tick_end;
  int ticks_after = 0;
  std::condition_variable changed;

  PeriodicTimer timer;
  ASSERT_EQ(timer.Start(kPeriodMs, [&] {
    std::unique_lock lock(mutex);
    if (first) {
      first = false;
      // Released for the long sleep so that the test thread can take the mutex and start waiting.
      lock.unlock();
      std::this_thread::sleep_for(milliseconds(10 * kPeriodMs));
      lock.lock();
      long_tick_end = Clock::now();
      return;
    }
    ++ticks_after;
    changed.notify_all();
  }), 0);
  {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(2), [&] { return ticks_after >= 3; });
  }
  timer.Stop();
  // Measured after Stop, so the span covers every counted tick.
  const auto span = Clock::now() - long_tick_end;
  std::lock_guard lock(mutex);
  ASSERT_GE(ticks_after, 1);
  // The division drops the remainder: a span of 35 ms gives 3 + 1 = 4 ticks at most, while ten
  // caught-up ticks would exceed that.
  EXPECT_LE(ticks_after, span / milliseconds(kPeriodMs) + 1);
}

}  // namespace
}  // namespace vor

namespace vor {
namespace {

TEST(PeriodicTimer, SkippedDeadlinesAreCountedUntilTheNextStart) {
  constexpr int kPeriodMs = 5;
  TickCounter ticks;
  std::atomic<bool> first{true};
  PeriodicTimer timer;
  ASSERT_EQ(timer.Start(kPeriodMs, [&] {
    // One tick runs past the next ten deadlines.
    if (first.exchange(false)) std::this_thread::sleep_for(milliseconds(10 * kPeriodMs + 2));
    ticks.Tick();
  }), 0);
  ASSERT_TRUE(ticks.WaitFor(3));
  timer.Stop();
  // The first tick lasts at least 52 ms against a 5 ms period, passing ten deadlines; a slow
  // machine may skip more, hence no exact count.
  EXPECT_GE(timer.SkippedDeadlines(), 10u) << "kept after Stop";
  // A 1 s period leaves no deadline to miss before the count is read again.
  ASSERT_EQ(timer.Start(1000, [] {}), 0);
  EXPECT_EQ(timer.SkippedDeadlines(), 0u);
  timer.Stop();
}

}  // namespace
}  // namespace vor
