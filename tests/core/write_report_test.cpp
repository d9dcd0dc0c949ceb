// The interval's tooltip: the skipped periods and which scheduling the tick got.
#include "tx/write_report.h"

#include <gtest/gtest.h>

#include "app/text.h"

namespace vor {
namespace {

using Policy = ThreadScheduling::Policy;

TEST(IntervalTip, SaysWhichSchedulingTheTickGot) {
  struct Case {
    std::uint64_t skipped;
    ThreadScheduling scheduling;
    std::u16string tip;
  };
  const Case cases[] = {
      {0, {Policy::kFifo, 10, false}, u"スキップした周期: 0．リアルタイム優先度 (SCHED_FIFO 10)"},
      {0, {Policy::kRoundRobin, 10, true},
       u"スキップした周期: 0．リアルタイム優先度 (SCHED_RR 10, RealtimeKit)"},
      {17, {Policy::kNormal, 0, false}, u"スキップした周期: 17．通常の優先度"},
      {3, {Policy::kTimeCritical, 0, false},
       u"スキップした周期: 3．高い優先度 (THREAD_PRIORITY_TIME_CRITICAL)"},
      // Before the timer's thread has asked: the count alone.
      {0, {}, u"スキップした周期: 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IntervalTipText(c.skipped, c.scheduling), c.tip) << ToUtf8(c.tip);
  }
}

}  // namespace
}  // namespace vor
