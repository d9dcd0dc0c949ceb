#pragma once
// The CSV of a run: a row per command as it comes, under one header row, so that row n + 1 of
// the file is command n (the page's lists link there). With the exchange log, each row ends
// with its command's response times.
#include <cstdio>

#include "exchange_join.h"
#include "pair_parser.h"
#include "run_clock.h"

namespace vor::report {

class CsvRows : public RunSink {
 public:
  // times: the exchange log's join, which sees each command first; null without one.
  explicit CsvRows(std::FILE* out, const ExchangeJoin* times = nullptr);
  void OnCommand(const Command& command) override;
  void OnIssue(const Issue&) override {}
  void OnStrayBytes(std::uint64_t) override {}

 private:
  std::FILE* out_;
  const ExchangeJoin* times_;
  RunClock clock_;
};

// The 1-based line of the CSV file that holds command `index`.
constexpr std::uint64_t CsvRowOf(std::uint64_t index) { return index + 2; }

// Hands every event to two sinks in turn.
class BothSinks : public RunSink {
 public:
  BothSinks(RunSink& first, RunSink& second) : first_(first), second_(second) {}
  void OnCommand(const Command& c) override { first_.OnCommand(c), second_.OnCommand(c); }
  void OnIssue(const Issue& i) override { first_.OnIssue(i), second_.OnIssue(i); }
  void OnStrayBytes(std::uint64_t b) override { first_.OnStrayBytes(b), second_.OnStrayBytes(b); }

 private:
  RunSink& first_;
  RunSink& second_;
};

}  // namespace vor::report
