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
  // Deadlines of the period without a command of their own (CountPeriodMisses), and commands
  // that came within a quarter period of the one before (sent or delivered together).
  std::size_t skipped_deadlines = 0;
  std::size_t bunched_commands = 0;
};

struct PeriodMisses {
  std::size_t skipped = 0;
  std::size_t bunched = 0;
};

// Lays the arrivals on a grid of the period whose phase follows the earliest arrivals (a sender
// is late, never early), so that a late command is told from a missing one: a command counts
// for the grid point it follows by less than three quarters of a period, and a command close
// behind the point of the one before takes a point passed without a command, if there is one
// (they were sent or delivered late together), or one that a gap within the next few commands
// passes. Skipped: the grid points that no command took. The
// phase moves earlier with a command counted for the very next point, and later by at most a
// thousandth of a period per command, so a slow drift stays on the grid while late commands
// hardly move it.
PeriodMisses CountPeriodMisses(const std::vector<std::int64_t>& arrivals_ns, double period_ms);

// Nearest-rank percentile (the smallest value with at least p % of the values at or below it) of
// ascending values; 0 for no values.
double Percentile(const std::vector<double>& ascending, double p);

// sessions: monotonic arrival times in the order they were seen, for each of the senders that
// took turns; each session is timed on its own, so the time between one sender's last command
// and the next one's first is no interval of either.
TimingSummary SummarizeSessions(const std::vector<std::vector<std::int64_t>>& sessions,
                                std::optional<double> period_ms);

}  // namespace vorsim
