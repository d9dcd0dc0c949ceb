/*
 * Holds a refusal code and a start delay in process-wide atomics, so tests can set them from any
 * thread.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/periodic_timer.h"

namespace vor {
namespace {
std::atomic<int> g_refusal{0};
std::atomic<std::uint32_t> g_start_delay_ms{0};
}  // namespace

void RefuseTimerStartsForTesting(int error) { g_refusal.store(error); }

int TimerStartRefusedForTesting() { return g_refusal.load(); }

void DelayTimerStartReturnsForTesting(std::uint32_t ms) { g_start_delay_ms.store(ms); }

void WaitTimerStartDelayForTesting() {
  // Loaded once, so the value tested is the value slept; 0 skips the sleep.
  if (const std::uint32_t ms = g_start_delay_ms.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

}  // namespace vor
