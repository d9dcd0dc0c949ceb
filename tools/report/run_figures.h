#pragma once
// The figures of a run, gathered command by command in bounded memory: timing, answers and
// what did not fit the format.
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "answer_counts.h"
#include "envelope.h"
#include "interval_histogram.h"
#include "pair_parser.h"

namespace vor::report {

struct Gap {
  double interval_ms = 0;
  std::string from_clock;  // the command before the gap
  std::string to_clock;
  double at_s = 0;  // connection time of the command after it
  bool operator>(const Gap& other) const { return interval_ms > other.interval_ms; }
};

struct IssueTally {
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;
  std::vector<std::uint64_t> offsets;  // the first few
};

constexpr std::size_t kIssueKinds = 7;
constexpr std::size_t kGapsKept = 200;
constexpr std::size_t kTopAnswers = 20;

struct Summary {
  std::uint64_t commands = 0;
  std::uint64_t connections = 1;
  std::uint64_t bytes_received = 0;
  double length_s = 0;
  std::uint64_t intervals = 0;
  double period_ms = 0;
  double mean_ms = 0;
  double mean_error_ms = 0;
  double dev_p50_ms = 0;
  double dev_p99_ms = 0;
  double dev_max_ms = 0;
  std::uint64_t late = 0;
  std::uint64_t gaps = 0;
  std::vector<Gap> gap_list;  // by time
  std::uint64_t answered_known = 0;
  std::uint64_t empty = 0;
  std::string empty_first_clock;
  std::string empty_last_clock;
  std::uint64_t empty_longest = 0;
  std::string empty_longest_clock;
  std::vector<AnswerCount> top_answers;
  std::uint64_t other_answers = 0;
  bool answers_exact = true;
  std::vector<EnvelopeColumn> interval_series;  // ms over s
  std::vector<EnvelopeColumn> answer_series;    // bytes over s
  bool series_exact = true;
  std::vector<std::pair<double, std::uint64_t>> deviation_histogram;  // ms, count
  std::array<IssueTally, kIssueKinds> issues{};
};

class RunFigures : public RunSink {
 public:
  // csv: a row per command goes there as it comes, when given.
  explicit RunFigures(std::FILE* csv = nullptr);
  void OnCommand(const Command& command) override;
  void OnIssue(const Issue& issue) override;
  void OnStrayBytes(std::uint64_t bytes) override { stray_ += bytes; }
  Summary Finish() const;

 private:
  std::FILE* csv_;
  Summary counts_;
  IntervalHistogram intervals_;
  double interval_sum_ms_ = 0;
  double min_ms_ = 0;
  double max_ms_ = 0;
  std::priority_queue<Gap, std::vector<Gap>, std::greater<Gap>> largest_;
  Envelope interval_series_;
  Envelope answer_series_;
  AnswerCounts answers_;
  std::uint64_t stray_ = 0;
  std::uint64_t answer_bytes_ = 0;
  std::uint64_t empty_run_ = 0;
  std::string empty_run_clock_;
  std::optional<std::int64_t> last_us_;
  std::string last_clock_;
  std::uint32_t connection_ = 0;
  double connection_base_s_ = 0;  // connection time where this connection's elapsed starts
  double last_time_s_ = 0;
};

}  // namespace vor::report
