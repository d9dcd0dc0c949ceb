#pragma once
// The report's judge of the run's own logs, read on a thread of its own as the log writer writes
// them: a command is judged once the next command's stamp has closed its answer window, as the
// report does, so that the counts grow while the run goes; the last window closes with the logs.
// A list without expectations has nothing to count: its logs are read once closed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "exchange_join.h"
#include "expected_judgement.h"
#include "log_pair.h"
#include "report_output.h"
#include "run_figures.h"
#include "tx/expected_answers.h"

namespace vor::run {

// What the report finds in the run's logs.
struct JudgedLogs {
  report::Summary summary;
  std::optional<report::ExpectedSummary> expected;  // with a list that holds expectations
  std::optional<report::ResponseSummary> responses;  // with an exchange log
  report::RunInfo info;  // its texts refer to `expected` and `responses`
  std::string error;  // why the logs could not be read whole; empty when they were
};

class LogJudge {
 public:
  // Starts reading the logs of `names`, and the exchange log `exchange` when there is one
  // (empty: none); `list` judges the answers when it holds expectations;
  // step_ms is the period the intervals are measured against. first_not_met runs on the
  // judge's thread when the first answer is found not met.
  LogJudge(report::LogNames names, std::string exchange, ExpectedList list, std::string list_path,
           double step_ms, std::function<void()> first_not_met);
  ~LogJudge();
  LogJudge(const LogJudge&) = delete;
  LogJudge& operator=(const LogJudge&) = delete;

  // Any thread: answers judged so far, met and not met.
  std::uint64_t Met() const { return met_.load(); }
  std::uint64_t NotMet() const { return not_met_.load(); }
  bool Judges() const { return judges_; }

  // Once the logs are closed: reads them to their end and gives the report's findings.
  std::unique_ptr<JudgedLogs> Finish();

 private:
  class FollowedFile;
  class CountingSink;
  void Read();

  const report::LogNames names_;
  const std::string exchange_;
  const ExpectedList list_;
  const std::string list_path_;
  const bool judges_;
  const double step_ms_;
  const std::function<void()> first_not_met_;
  std::atomic<std::uint64_t> met_{0};
  std::atomic<std::uint64_t> not_met_{0};
  std::mutex mutex_;
  std::condition_variable closed_came_;
  std::atomic<bool> closed_{false};
  std::unique_ptr<JudgedLogs> result_;
  std::thread thread_;
};

// Whether any command of the list has an expectation to judge.
bool HoldsExpectations(const ExpectedList& list);

}  // namespace vor::run
