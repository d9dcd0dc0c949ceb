/*
 * Checks that the counter advances by at least 10 ms, converted through its frequency per second,
 * across a 10 ms sleep.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/monotonic_counter.h"

namespace vor {
namespace {

TEST(MonotonicCounter, AdvancesWithTime) {
  const std::int64_t before = ReadMonotonicCounter();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::int64_t after = ReadMonotonicCounter();
  EXPECT_GE(after - before, 10 * MonotonicCounterFrequency() / 1000);
}

}  // namespace
}  // namespace vor
