#pragma once
// The exchange log joined to the command records by the record's number within its connection:
// each command's response time, first byte and last byte after its last byte left, as
// distributions over the run and per line of the list.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bars.h"
#include "exchange_log.h"
#include "interval_distribution.h"
#include "pair_parser.h"
#include "run_figures.h"

namespace vor::report {

// The first-byte times cluster at the adapter's latency timer when their median lies within
// this much of it and the timer is above kLatencyTimerQuietMs.
constexpr std::uint64_t kLatencyClusterNs = 1'000'000;
constexpr std::uint64_t kLatencyTimerQuietMs = 1;
constexpr double kResponseBars = 50;

struct ResponseTimes {
  std::uint64_t count = 0;
  std::array<std::uint64_t, 4> ns{};  // p50, p90, p99, max
};

struct ResponseLine {
  std::uint32_t list_index = 0;  // 0: manual sends
  std::uint64_t rows = 0;
  std::uint64_t step_ns = 1;  // the counting step of this line's values
  ResponseTimes first, last;
};

struct ResponseSummary {
  ExchangeHeader header;
  std::uint64_t exchange_bytes = 0;
  std::uint64_t records = 0;      // command records of the logs
  std::uint64_t joined = 0;       // of them with their row
  std::uint64_t without_row = 0;
  std::uint64_t answered = 0;     // joined, with answer bytes
  std::uint64_t resolution_ns = 1;  // the counter's tick, rounded up
  std::uint64_t step_ns = 1;        // the counting step, at least the resolution
  ResponseTimes first, last;
  BarEdges edges;
  BarCounts first_bars, last_bars;
  std::vector<ResponseLine> lines;  // by list index, those with rows
  bool latency_cluster = false;
  std::array<IssueTally, kExchangeIssueKinds> issues{};
  std::uint64_t Findings() const;
  // Why the findings' offsets could not be kept whole (their temporary file failed), or empty.
  std::string ListError() const;
};

class ExchangeJoin : public RunSink {
 public:
  // reader: started.
  explicit ExchangeJoin(ExchangeReader& reader);
  void OnCommand(const Command& command) override;
  void OnIssue(const Issue&) override {}
  void OnStrayBytes(std::uint64_t) override {}
  // The row of the command just seen, or null.
  const ExchangeRow* Current() const { return current_; }
  // How long after the command's last byte left the first byte of its answer came, when known.
  // Inline, for the caller to keep it in registers.
  std::optional<double> FirstByteMs() const {
    if (!current_ || current_->answer_bytes == 0) return std::nullopt;
    return static_cast<double>(current_->first_byte_ns - current_->sent_ns) / 1e6;
  }
  std::uint64_t ResolutionNs() const { return resolution_ns_; }
  void OnExchangeIssue(const ExchangeIssue& issue);
  ResponseSummary Finish();

 private:
  struct LineTimes {
    LineTimes();
    IntervalDistribution first, last;
    std::uint64_t rows = 0;
  };
  void Take(const ExchangeRow& row);
  void Prefetch(const ExchangeRow& row) const;
  ExchangeReader& reader_;
  std::uint64_t resolution_ns_;
  ResponseSummary s_;
  // Read ahead into one row while the other is the current one: rows are read in place, not
  // copied, since a copy right after the parse's stores would wait for them.
  void ReadAhead();
  std::array<ExchangeRow, 2> rows_;
  ExchangeRow* ahead_ = nullptr;  // read, not yet joined
  bool rows_ended_ = false;
  ExchangeRow* current_ = nullptr;
  std::uint32_t connection_ = 0;
  std::uint64_t record_ = 0;
  IntervalDistribution first_, last_;
  std::vector<std::unique_ptr<LineTimes>> lines_;
};

}  // namespace vor::report
