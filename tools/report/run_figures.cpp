/*
 * Accumulates the figures of a run while its commands and issues arrive, and condenses them into a
 * Summary in Finish. OnCommand derives each interval from the command before it, so commands must
 * come in log order; it also writes one CSV row per command when a file was given. Finish is const
 * and drains only copies, so the collected state stays as it was.
 */
#include "run_figures.h"

#include <algorithm>
#include <cinttypes>

#include "byte_text.h"
#include "sent_text.h"

namespace vor::report {

RunFigures::RunFigures(std::FILE* csv) : csv_(csv) {
  if (csv_) {
    // The columns have to match the order in which OnCommand prints its fields.
    std::fputs("index,connection,time_s,clock,interval_ms,command,answer_bytes,answer,raw_offset,"
               "bin_offset\r\n", csv_);
  }
}

void RunFigures::OnCommand(const Command& c) {
  ++counts_.commands;
  const double elapsed_s = static_cast<double>(c.elapsed_us) / 1e6;
  if (c.connection != connection_) {
    // A later connection in the same files starts its elapsed time anew.
    connection_ = c.connection;
    // Puts connections one after another on the time axis: if the last command was at 60 s, one at
    // 2.5 s of the next connection lands at 62.5 s. Clearing last_us_ keeps the pause between them
    // out of the intervals.
    connection_base_s_ = last_time_s_;
    last_us_.reset();
    counts_.connections = c.connection + 1;
  }
  const double time_s = connection_base_s_ + elapsed_s;
  last_time_s_ = std::max(last_time_s_, time_s);
  std::optional<double> interval_ms;
  // The first command of a connection, or one whose elapsed time runs backwards, yields no
  // interval.
  if (last_us_ && c.elapsed_us >= *last_us_) {
    interval_ms = static_cast<double>(c.elapsed_us - *last_us_) / 1000.0;
    const double ms = *interval_ms;
    intervals_.Add(static_cast<std::uint64_t>(c.elapsed_us - *last_us_));
    interval_sum_ms_ += ms;
    min_ms_ = intervals_.Count() == 1 ? ms : std::min(min_ms_, ms);
    max_ms_ = intervals_.Count() == 1 ? ms : std::max(max_ms_, ms);
    interval_series_.Add(time_s, ms);
    const Gap gap{ms, last_clock_, c.clock, time_s};
    // Once full, the queue gives up its top for a greater interval, which keeps the largest ones
    // as long as the smallest is on top.
    if (largest_.size() < kGapsKept) {
      largest_.push(gap);
    } else if (gap > largest_.top()) {
      largest_.pop();
      largest_.push(gap);
    }
  }
  last_us_ = c.elapsed_us;
  last_clock_ = c.clock;
  // A command without a stamp neither extends nor ends a run of empty answers.
  if (c.answer) {
    const std::uint64_t size = c.answer->Size();
    ++counts_.answered_known;
    answer_bytes_ += size;
    answer_series_.Add(time_s, static_cast<double>(size));
    if (size == 0) {
      ++counts_.empty;
      if (counts_.empty == 1) counts_.empty_first_clock = c.clock;
      counts_.empty_last_clock = c.clock;
      if (empty_run_++ == 0) empty_run_clock_ = c.clock;
      // Strictly greater, so the earliest of equally long runs is reported.
      if (empty_run_ > counts_.empty_longest) {
        counts_.empty_longest = empty_run_;
        counts_.empty_longest_clock = empty_run_clock_;
      }
    } else {
      empty_run_ = 0;
      answers_.Add(c.answer->Hash(), size, c.answer->Preview());
    }
  }
  if (csv_) {
    std::fprintf(csv_, "%" PRIu64 ",%u,%.6f,%s,", c.index, c.connection, time_s, c.clock.c_str());
    if (interval_ms) std::fprintf(csv_, "%.3f", *interval_ms);
    std::fprintf(csv_, ",%s,", Hex(DecodeSentText(c.text)).c_str());
    if (c.answer) {
      std::fprintf(csv_, "%" PRIu64 ",%s%s", c.answer->Size(), Hex(c.answer->Preview()).c_str(),
                   c.answer->Size() > c.answer->Preview().size() ? " ..." : "");
    } else {
      // Separates the two empty answer fields, keeping the offsets in their columns.
      std::fputc(',', csv_);
    }
    std::fprintf(csv_, ",%" PRIu64 ",", c.raw_offset);
    if (c.bin_offset) std::fprintf(csv_, "%" PRIu64, *c.bin_offset);
    std::fputs("\r\n", csv_);
  }
}

void RunFigures::OnIssue(const Issue& issue) {
  IssueTally& tally = counts_.issues[static_cast<std::size_t>(issue.kind)];
  ++tally.count;
  // Adds 1 per issue for kinds that leave count at its default, so this is a byte total only for
  // kBytesBeforeFirstStamp.
  tally.bytes += issue.count;
  if (tally.offsets.size() < 20) tally.offsets.push_back(issue.offset);
}

Summary RunFigures::Finish() const {
  Summary s = counts_;
  s.bytes_received = answer_bytes_ + stray_;
  s.length_s = last_time_s_;
  s.intervals = intervals_.Count();
  if (s.intervals > 0) {
    s.period_ms = intervals_.Quantile(0.5) / 1000.0;
    s.mean_ms = interval_sum_ms_ / static_cast<double>(s.intervals);
    s.mean_error_ms = s.mean_ms - s.period_ms;
    const auto distances = intervals_.DistancesFrom(s.period_ms * 1000.0);
    // Relies on ascending distances. With 5 intervals, q = 0.5 gives rank 2, and the third
    // smallest distance is returned.
    const auto at_rank = [&](double q) {
      const auto rank = static_cast<std::uint64_t>(q * static_cast<double>(s.intervals - 1));
      std::uint64_t seen = 0;
      for (const auto& [distance, count] : distances) {
        seen += count;
        if (seen > rank) return distance / 1000.0;
      }
      return 0.0;
    };
    s.dev_p50_ms = at_rank(0.5);
    s.dev_p99_ms = at_rank(0.99);
    s.dev_max_ms = std::max(max_ms_ - s.period_ms, s.period_ms - min_ms_);
    // The histogram holds microseconds: a period of 10 ms gives a limit of 15000.
    s.late = intervals_.CountAbove(1500.0 * s.period_ms);
    // The largest intervals are kept exactly: the gaps among them, and their count when all fit.
    auto largest = largest_;
    while (!largest.empty()) {
      if (largest.top().interval_ms > 10.0 * s.period_ms) s.gap_list.push_back(largest.top());
      largest.pop();
    }
    // If a kept interval is no gap, or the queue never filled, the list holds all gaps. Otherwise
    // more may have been dropped, and the histogram counts them.
    s.gaps = s.gap_list.size() < largest_.size() || largest_.size() < kGapsKept
                 ? s.gap_list.size()
                 : intervals_.CountAbove(10000.0 * s.period_ms);
    // The queue yields them by size; the report shows them by time.
    std::sort(s.gap_list.begin(), s.gap_list.end(),
              [](const Gap& a, const Gap& b) { return a.at_s < b.at_s; });
    for (const auto& [us, count] : intervals_.Buckets()) {
      const double deviation_ms = us / 1000.0 - s.period_ms;
      if (!s.deviation_histogram.empty() &&
          s.deviation_histogram.back().first == deviation_ms) {
        s.deviation_histogram.back().second += count;
      } else {
        s.deviation_histogram.emplace_back(deviation_ms, count);
      }
    }
  }
  s.top_answers = answers_.Top(kTopAnswers);
  s.answers_exact = answers_.IsExact();
  std::uint64_t top = 0;
  for (const AnswerCount& a : s.top_answers) top += a.count;
  const std::uint64_t non_empty = s.answered_known - s.empty;
  // Guards the unsigned subtraction, which would wrap if the tallied counts exceeded the non-empty
  // answers.
  s.other_answers = non_empty > top ? non_empty - top : 0;
  s.interval_series = interval_series_.Columns();
  s.answer_series = answer_series_.Columns();
  s.series_exact = interval_series_.IsExact() && answer_series_.IsExact();
  return s;
}

}  // namespace vor::report
