// The device simulator's figures of command timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "vorsim/timing_stats.h"

namespace {

using vorsim::CountPeriodMisses;
using vorsim::Percentile;
using vorsim::SummarizeSessions;

// Nanoseconds in a millisecond: arrivals are given in ns, periods and figures in ms.
constexpr std::int64_t kMs = 1'000'000;

std::vector<double> OneTo(int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

// The rank is p / 100 * n rounded up, with no interpolation: 3 values at p50 give 1.5, so the 2nd,
// and 10 values at p99 give 9.9, so the 10th. 1000 values at p99.9 must stay at rank 999, though a
// product a hair too large would round up to 1000.
TEST(VorsimStats, PercentileIsNearestRank) {
  struct Case {
    int n;
    double p;
    double expected;
  };
  const Case cases[] = {
      {1000, 50, 500}, {1000, 99, 990}, {1000, 99.9, 999}, {1000, 100, 1000},
      {10, 99, 10},    {10, 50, 5},     {3, 50, 2},        {1, 99.9, 1},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Percentile(OneTo(c.n), c.p), c.expected) << c.n << " values, p" << c.p;
  EXPECT_DOUBLE_EQ(Percentile({}, 99), 0);
}

TEST(VorsimStats, OneLateCommandShowsInTwoIntervalsButNotInTheDrift) {
  // The intervals are 10, 10, 11, 9 and 10 ms, off the period by 0, 0, 1, 1 and 0: rank 3 of 5 is
  // still 0, while p99 takes the 1. The drift is the whole span less five periods, 50 - 50 = 0.
  const std::vector<std::int64_t> arrivals = {0, 10 * kMs, 20 * kMs, 31 * kMs, 40 * kMs, 50 * kMs};
  const auto s = SummarizeSessions({arrivals}, 10.0);
  EXPECT_EQ(s.commands, 6u);
  EXPECT_DOUBLE_EQ(s.mean_ms, 10);
  EXPECT_DOUBLE_EQ(s.min_ms, 9);
  EXPECT_DOUBLE_EQ(s.max_ms, 11);
  EXPECT_DOUBLE_EQ(s.p50_ms, 10);
  EXPECT_DOUBLE_EQ(s.p99_ms, 11);
  EXPECT_DOUBLE_EQ(s.dev_p50_ms, 0);
  EXPECT_DOUBLE_EQ(s.dev_p99_ms, 1);
  EXPECT_DOUBLE_EQ(s.dev_worst_ms, 1);
  EXPECT_DOUBLE_EQ(s.drift_ms, 0);
}

TEST(VorsimStats, ASlowPeriodAddsUpToDrift) {
  std::vector<std::int64_t> arrivals;
  for (std::int64_t k = 0; k <= 100; ++k) arrivals.push_back(k * 10'010'000);  // 10.01 ms
  const auto s = SummarizeSessions({arrivals}, 10.0);
  EXPECT_EQ(s.commands, 101u);
  EXPECT_NEAR(s.mean_ms, 10.01, 1e-9);
  EXPECT_NEAR(s.dev_worst_ms, 0.01, 1e-9);
  EXPECT_NEAR(s.dev_p999_ms, 0.01, 1e-9);
  // 100 intervals span 1001 ms, against 1000 ms for 100 periods.
  EXPECT_NEAR(s.drift_ms, 1.0, 1e-9);
}

TEST(VorsimStats, WithoutAPeriodOnlyTheIntervalsAreFigured) {
  const auto s = SummarizeSessions({{0, 5 * kMs, 15 * kMs}}, std::nullopt);
  EXPECT_FALSE(s.period_ms);
  EXPECT_DOUBLE_EQ(s.mean_ms, 7.5);
  // Rank 1 of the two intervals, 5 and 10 ms: the lower one, not their mean.
  EXPECT_DOUBLE_EQ(s.p50_ms, 5);
  EXPECT_DOUBLE_EQ(s.max_ms, 10);
  EXPECT_DOUBLE_EQ(s.dev_worst_ms, 0);
  EXPECT_DOUBLE_EQ(s.drift_ms, 0);
}

TEST(VorsimStats, FewerThanTwoCommandsHaveNoIntervals) {
  for (const auto& arrivals : {std::vector<std::int64_t>{}, std::vector<std::int64_t>{42 * kMs}}) {
    const auto s = SummarizeSessions({arrivals}, 10.0);
    EXPECT_EQ(s.commands, arrivals.size());
    EXPECT_DOUBLE_EQ(s.mean_ms, 0);
    EXPECT_DOUBLE_EQ(s.dev_worst_ms, 0);
    EXPECT_DOUBLE_EQ(s.drift_ms, 0);
  }
}

// Arrivals at Step 1 ms, given in microseconds after the first deadline.
std::vector<std::int64_t> AtMicroseconds(std::initializer_list<std::int64_t> us) {
  std::vector<std::int64_t> ns;
  for (std::int64_t v : us) ns.push_back(v * 1000);
  return ns;
}

TEST(VorsimStats, LateCommandsAreToldFromMissingOnes) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> arrivals;
    std::size_t skipped;
    std::size_t bunched;
  };
  // A late command still fills its own deadline: 0, 1900, 1950, 3000 has four commands for
  // deadlines 0 to 3, so none is skipped, and 1950 is bunched for coming 50 us after 1900.
  // Commands 250 us apart are not bunched. An extra command makes up only for a deadline near it:
  // the one at 1020 covers a missing 2000, but not a missing 10000.
  const Case cases[] = {
      {"on time with jitter", AtMicroseconds({0, 1050, 2010, 3090, 4000}), 0, 0},
      {"one late by 0.7 Step", AtMicroseconds({0, 1000, 2700, 3000, 4000}), 0, 0},
      {"one deadline without a command", AtMicroseconds({0, 1000, 3000, 4000}), 1, 0},
      {"three without, the next late", AtMicroseconds({0, 4300, 5000}), 3, 0},
      {"late past the next deadline, then caught up", AtMicroseconds({0, 1900, 1950, 3000}), 0,
       1},
      {"two late, one made up", AtMicroseconds({0, 3100, 3150, 4000}), 1, 1},
      {"a deadline without a command at the end", AtMicroseconds({0, 1000, 3000}), 1, 0},
      {"two at once, the next deadline without one", AtMicroseconds({0, 1000, 1020, 3000}), 0,
       1},
      {"two at once, a deadline without one long after",
       AtMicroseconds({0, 1000, 1020, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 11000}), 1,
       1},
      {"a burst at the start, a gap later", AtMicroseconds({0, 5, 10, 15, 1000, 3000, 4000}), 1,
       3},
      {"delivered late in two pieces",
       AtMicroseconds({0, 5900, 5910, 6350, 6352, 6353, 6354, 7000}), 0, 4},
      {"late past the next deadline, the next one a little late",
       AtMicroseconds({0, 1000, 2800, 3050, 4000}), 0, 0},
      {"the first command late", AtMicroseconds({600, 1000, 2000, 3000}), 0, 0},
  };
  for (const Case& c : cases) {
    const auto misses = CountPeriodMisses(c.arrivals, 1.0);
    EXPECT_EQ(misses.skipped, c.skipped) << c.what;
    EXPECT_EQ(misses.bunched, c.bunched) << c.what;
  }
}

TEST(VorsimStats, ALongStretchOfLateCommandsDoesNotMoveTheGrid) {
  std::vector<std::int64_t> arrivals;
  std::int64_t k = 0;
  for (; k < 100; ++k) arrivals.push_back(k * kMs);
  // The steps into and out of this stretch are intervals of 1.4 and 0.6 ms, and neither may count
  // as a miss. Were the grid to settle on the late commands, the return to time could look like a
  // fault.
  for (; k < 2000; ++k) arrivals.push_back(k * kMs + 400'000);  // 0.4 Step late
  for (; k < 2100; ++k) arrivals.push_back(k * kMs);
  arrivals.push_back((k + 1) * kMs);  // then one deadline missed
  const auto misses = CountPeriodMisses(arrivals, 1.0);
  EXPECT_EQ(misses.skipped, 1u);
  EXPECT_EQ(misses.bunched, 0u);
}

// Commands sent on time, 5 % of them delivered 0.7 to 3 periods late with those sent meanwhile
// right behind them, as a pseudo-terminal does on a busy machine; every 2000th left out if asked.
std::vector<std::int64_t> LateDeliveries(bool leave_some_out) {
  // A fixed seed gives the same delays on every run, so the exact counts expected below hold.
  std::uint32_t seed = 1;
  auto random = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // Drops the low 8 of 31 bits, the least random ones of such a generator, and scales the other
    // 23 to 0 up to but not including 1.
    return static_cast<double>((seed & 0x7FFFFFFFu) >> 8) / (1 << 23);
  };
  std::vector<std::int64_t> arrivals;
  std::int64_t last = 0;
  for (std::int64_t k = 0; k < 20'000; ++k) {
    // Leaves out k = 1000, 3000 and so on to 19000, ten in all.
    if (leave_some_out && k % 2000 == 1000) continue;
    double delay = 0.02 * random();
    if (random() < 0.05) delay = 0.7 + 2.3 * random();
    // Keeps arrivals in order and at least 2 us apart. If command 5 is held until 7.5 ms, commands
    // 6 and 7, due meanwhile, follow at 7.502 and 7.504 ms unless delayed longer themselves.
    last = std::max(k * kMs + static_cast<std::int64_t>(delay * 1e6), last + 2000);
    arrivals.push_back(last);
  }
  return arrivals;
}

TEST(VorsimStats, LateDeliveriesAreNotTakenForSkippedDeadlines) {
  EXPECT_EQ(CountPeriodMisses(LateDeliveries(false), 1.0).skipped, 0u);
  EXPECT_EQ(CountPeriodMisses(LateDeliveries(true), 1.0).skipped, 10u);
  EXPECT_GT(CountPeriodMisses(LateDeliveries(false), 1.0).bunched, 500u);
}

TEST(VorsimStats, ASlowDriftStaysOnTheGrid) {
  std::vector<std::int64_t> arrivals;
  // The last command comes 19,999 * 100 ns, nearly 2 ms, behind a grid fixed at the first one.
  // Such a grid would find about two deadlines empty, so it has to follow the slow drift.
  for (std::int64_t k = 0; k < 20'000; ++k) arrivals.push_back(k * 1'000'100);  // +0.01 %
  const auto s = SummarizeSessions({arrivals}, 1.0);
  EXPECT_EQ(s.skipped_deadlines, 0u);
  EXPECT_EQ(s.bunched_commands, 0u);
}

TEST(VorsimStats, SendersTakingTurnsAreTimedEachOnTheirOwn) {
  // Two turns of 1-ms commands 5 s apart, the second with one deadline skipped (at 3 ms) and
  // one command 0.2 ms late; the 5 s between them are no interval of either.
  const std::int64_t later = 5'000 * kMs;
  const std::vector<std::int64_t> first = {0, kMs, 2 * kMs, 3 * kMs};
  const std::vector<std::int64_t> second = {later, later + kMs, later + 2 * kMs, later + 4 * kMs,
                                            later + 5 * kMs + kMs / 5, later + 6 * kMs};
  // The empty session in the middle adds no command and no interval. The second turn's intervals
  // are 1, 1, 2, 1.2 and 0.8 ms, the last one short because the command before it was late.
  const auto s = SummarizeSessions({first, {}, second}, 1.0);
  EXPECT_EQ(s.commands, 10u);
  EXPECT_DOUBLE_EQ(s.max_ms, 2);
  EXPECT_DOUBLE_EQ(s.min_ms, 0.8);
  EXPECT_DOUBLE_EQ(s.mean_ms, 9.0 / 8);  // 3 ms and 6 ms over 8 intervals
  EXPECT_DOUBLE_EQ(s.drift_ms, 1);        // the skipped deadline
  EXPECT_DOUBLE_EQ(s.dev_worst_ms, 1);
  EXPECT_EQ(s.skipped_deadlines, 1u);
  EXPECT_EQ(s.bunched_commands, 0u);
  EXPECT_EQ(SummarizeSessions({{}, {}}, 1.0).commands, 0u);
}

}  // namespace
