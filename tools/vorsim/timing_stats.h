#pragma once
// Statistics of command arrival times: how regular the sender's period is at the device end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorsim {

struct TimingSummary {
  std::size_t commands = 0;
  // Of the intervals between consecutive arrivals; all 0 with fewer than two commands.
  double mean_ms = 0;
  double min_ms = 0;
  double max_ms = 0;
  double p50_ms = 0;
  double p99_ms = 0;
  double p999_ms = 0;
  // Against the nominal period, when one was given.
  std::optional<double> period_ms;
  double dev_p50_ms = 0;  // of |interval - period|
  double dev_p99_ms = 0;
  double dev_p999_ms = 0;
  double dev_worst_ms = 0;
  double drift_ms = 0;  // (last - first) - (commands - 1) * period
};

// Nearest-rank percentile (the smallest value with at least p % of the values at or below it) of
// ascending values; 0 for no values.
double Percentile(const std::vector<double>& ascending, double p);

// arrivals_ns: monotonic arrival times in the order they were seen.
TimingSummary SummarizeArrivals(const std::vector<std::int64_t>& arrivals_ns,
                                std::optional<double> period_ms);

}  // namespace vorsim
