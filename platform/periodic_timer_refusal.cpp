/*
 * Keeps the refusal code in an atomic, so threads can set and read it without a lock.
 */
#include <atomic>

#include "platform/periodic_timer.h"

namespace vor {
namespace {
std::atomic<int> g_refusal{0};
}  // namespace

void RefuseTimerStartsForTesting(int error) { g_refusal.store(error); }

int TimerStartRefusedForTesting() { return g_refusal.load(); }

}  // namespace vor
