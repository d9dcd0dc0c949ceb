#include "vorsim/timing_stats.h"

#include <algorithm>
#include <cmath>

namespace vorsim {

double Percentile(const std::vector<double>& ascending, double p) {
  if (ascending.empty()) return 0;
  // The small allowance keeps 99.9 % of 1000 values at rank 999 despite binary rounding.
  const double rank = std::ceil(p * static_cast<double>(ascending.size()) / 100.0 - 1e-9);
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return ascending[std::min(index, ascending.size() - 1)];
}

// How many commands after a bunched pair a gap may still be made up by it.
constexpr std::size_t kSpareCommands = 8;

PeriodMisses CountPeriodMisses(const std::vector<std::int64_t>& arrivals_ns, double period_ms) {
  PeriodMisses misses;
  if (arrivals_ns.empty() || !(period_ms > 0)) return misses;
  const double period_ns = period_ms * 1e6;
  double phase_ns = static_cast<double>(arrivals_ns.front());
  std::size_t owed = 0;   // grid points passed without a command, not taken by a late one since
  std::size_t spare = 0;  // commands that came with the one before when no point was owed
  std::size_t spare_until = 0;
  bool started = false;  // past the burst that may open the run (deadlines before the first)
  for (std::size_t i = 1; i < arrivals_ns.size(); ++i) {
    const double t = static_cast<double>(arrivals_ns[i]);
    const bool bunched = t - static_cast<double>(arrivals_ns[i - 1]) < period_ns / 4;
    if (bunched) ++misses.bunched;
    started = started || !bunched;
    double slots = std::floor((t - phase_ns) / period_ns + 0.25);
    if (slots < 1) {
      // Close behind the grid point of the one before: it takes a point passed without a
      // command if there is one (it was sent or delivered late, after the next), or it came
      // together with the one before, and may take a point that the next few pass without a
      // command (the grid put the pair one point early); else the phase had moved late and it
      // starts a new point.
      if (owed > 0) {
        --owed;
        continue;
      }
      if (bunched) {
        if (started) {
          ++spare;
          spare_until = i + kSpareCommands;
        }
        continue;
      }
      slots = 1;
    }
    if (i > spare_until) spare = 0;
    const std::size_t passed = static_cast<std::size_t>(slots) - 1;
    const std::size_t taken = std::min(spare, passed);
    spare -= taken;
    owed += passed - taken;
    const double grid_ns = phase_ns + slots * period_ns;
    // Only a command counted for the very next point can show the phase to be earlier: one
    // counted past a point may be a late one for the point before.
    const double late_ns = slots > 1 ? std::max(0.0, t - grid_ns) : t - grid_ns;
    phase_ns = grid_ns + std::min(late_ns, period_ns / 1000);
  }
  misses.skipped = owed;
  return misses;
}

TimingSummary SummarizeSessions(const std::vector<std::vector<std::int64_t>>& sessions,
                                std::optional<double> period_ms) {
  TimingSummary s;
  s.period_ms = period_ms;
  std::vector<double> intervals;
  // From each session's end points rather than a running sum, so rounding does not pile up.
  double span_ms = 0;
  for (const std::vector<std::int64_t>& arrivals : sessions) {
    s.commands += arrivals.size();
    if (arrivals.size() < 2) continue;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
      intervals.push_back(static_cast<double>(arrivals[i] - arrivals[i - 1]) / 1e6);
    span_ms += static_cast<double>(arrivals.back() - arrivals.front()) / 1e6;
    if (period_ms) {
      const PeriodMisses misses = CountPeriodMisses(arrivals, *period_ms);
      s.skipped_deadlines += misses.skipped;
      s.bunched_commands += misses.bunched;
    }
  }
  if (intervals.empty()) return s;
  s.mean_ms = span_ms / static_cast<double>(intervals.size());

  if (period_ms) {
    std::vector<double> deviations;
    deviations.reserve(intervals.size());
    for (double v : intervals) deviations.push_back(std::fabs(v - *period_ms));
    std::sort(deviations.begin(), deviations.end());
    s.dev_p50_ms = Percentile(deviations, 50);
    s.dev_p99_ms = Percentile(deviations, 99);
    s.dev_p999_ms = Percentile(deviations, 99.9);
    s.dev_worst_ms = deviations.back();
    s.drift_ms = span_ms - static_cast<double>(intervals.size()) * *period_ms;
  }

  std::sort(intervals.begin(), intervals.end());
  s.min_ms = intervals.front();
  s.max_ms = intervals.back();
  s.p50_ms = Percentile(intervals, 50);
  s.p99_ms = Percentile(intervals, 99);
  s.p999_ms = Percentile(intervals, 99.9);
  return s;
}

}  // namespace vorsim
