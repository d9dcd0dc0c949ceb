/*
 * Turns write results, skipped periods and thread scheduling into operator texts, without keeping
 * any state. The tooltip text joins the skipped count with the scheduling text, while the failure
 * text stands alone.
 */
#include "tx/write_report.h"

#include "app/text.h"

namespace vor {

std::u16string DescribeFailedWrite(const WriteResult& result, std::size_t n) {
  // A short write counts as failed even with error 0: 4 of 10 bytes written still yields a text.
  if (result.error == 0 && result.written == n) return {};
  return FormatText("送信に失敗しました．%zuByte中%zuByteを送信しました (Error code: %d)", n,
                    result.written, result.error);
}

std::u16string SkippedDeadlinesText(std::uint64_t skipped) {
  return FormatText("スキップした周期: %llu", static_cast<unsigned long long>(skipped));
}

namespace {

std::u16string SchedulingText(const ThreadScheduling& s) {
  using Policy = ThreadScheduling::Policy;
  // Appended only in the two real-time cases, inside their parentheses.
  const char* service = s.through_service ? ", RealtimeKit" : "";
  switch (s.policy) {
    case Policy::kFifo:
      return FormatText("リアルタイム優先度 (SCHED_FIFO %d%s)", s.priority, service);
    case Policy::kRoundRobin:
      return FormatText("リアルタイム優先度 (SCHED_RR %d%s)", s.priority, service);
    case Policy::kTimeCritical:
      return u"高い優先度 (THREAD_PRIORITY_TIME_CRITICAL)";
    case Policy::kNormal:
      return u"通常の優先度";
    case Policy::kUnknown:
      break;
  }
  // An unknown policy gives the empty text, which makes IntervalTipText leave out the separator
  // too.
  return {};
}

}  // namespace

std::u16string IntervalTipText(std::uint64_t skipped, const ThreadScheduling& scheduling) {
  const std::u16string how = SchedulingText(scheduling);
  std::u16string text = SkippedDeadlinesText(skipped);
  return how.empty() ? text : text + u"．" + how;
}

}  // namespace vor
