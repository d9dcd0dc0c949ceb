#include "report.h"

#include <cinttypes>
#include <memory>

namespace vorsim {

namespace {

// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Gives 0 without flood time instead of dividing by zero; 5000 bytes in 2 s give 2500.
double FloodRate(const DeviceRun& run) {
  return run.flood_seconds > 0 ? static_cast<double>(run.bytes_written) / run.flood_seconds : 0;
}

}  // namespace

void PrintTable(std::FILE* out, const TimingSummary& s, const DeviceRun& run,
                const std::string& device_end) {
  std::fprintf(out,
               "vorsim: %zu command(s) of %zu to %zu bytes, %" PRIu64 " bytes received, %" PRIu64
               " bytes written\n",
               s.commands, run.command_bytes_min, run.command_bytes_max, run.bytes_received,
               run.bytes_written);
  std::fprintf(out, "  device end       %s\n", device_end.c_str());
  const AnswerFigures& a = run.answers;
  if (a.unanswered > 0) std::fprintf(out, "  unanswered       %" PRIu64 "\n", a.unanswered);
  if (a.from_list > 0 || a.not_in_list > 0)
    std::fprintf(out, "  from the list    %" PRIu64 " answered, %" PRIu64 " not in it\n", a.from_list,
                 a.not_in_list);
  if (!a.changed.empty()) std::fprintf(out, "  answers changed  %zu\n", a.changed.size());
  if (a.delay_min_ms)
    std::fprintf(out, "  answer delay     %.3f to %.3f ms\n", *a.delay_min_ms, *a.delay_max_ms);
  if (run.flood_seconds > 0)
    std::fprintf(out, "  flood            %.3f s, %.0f bytes/s\n", run.flood_seconds,
                 FloodRate(run));
  if (s.commands < 2) return;
  if (s.period_ms) {
    std::fprintf(out, "  %-16s %14s %22s\n", "", "interval [ms]", "|interval - P| [ms]");
    std::fprintf(out, "  %-16s %14.4f\n", "mean", s.mean_ms);
    std::fprintf(out, "  %-16s %14.4f %22.4f\n", "p50", s.p50_ms, s.dev_p50_ms);
    std::fprintf(out, "  %-16s %14.4f %22.4f\n", "p99", s.p99_ms, s.dev_p99_ms);
    std::fprintf(out, "  %-16s %14.4f %22.4f\n", "p99.9", s.p999_ms, s.dev_p999_ms);
    std::fprintf(out, "  %-16s %14.4f\n", "min", s.min_ms);
    std::fprintf(out, "  %-16s %14.4f %22.4f\n", "max / worst", s.max_ms, s.dev_worst_ms);
    std::fprintf(out, "  %-16s %14.4f   (P = %g ms)\n", "drift", s.drift_ms, *s.period_ms);
    std::fprintf(out, "  %-16s %14zu\n", "skipped", s.skipped_deadlines);
    std::fprintf(out, "  %-16s %14zu\n", "bunched", s.bunched_commands);
  } else {
    std::fprintf(out, "  %-16s %14s\n", "", "interval [ms]");
    std::fprintf(out, "  %-16s %14.4f\n", "mean", s.mean_ms);
    std::fprintf(out, "  %-16s %14.4f\n", "p50", s.p50_ms);
    std::fprintf(out, "  %-16s %14.4f\n", "p99", s.p99_ms);
    std::fprintf(out, "  %-16s %14.4f\n", "p99.9", s.p999_ms);
    std::fprintf(out, "  %-16s %14.4f\n", "min", s.min_ms);
    std::fprintf(out, "  %-16s %14.4f\n", "max", s.max_ms);
  }
}

bool WriteJson(const std::string& path, const TimingSummary& s, const DeviceRun& run,
               const std::string& device_end) {
  File f(std::fopen(path.c_str(), "w"));
  if (!f) return false;
  std::FILE* out = f.get();
  std::fprintf(out, "{\n");
  // The text is ours: letters, digits, blanks and punctuation, no quote or backslash.
  std::fprintf(out, "  \"device_end\": \"%s\",\n", device_end.c_str());
  std::fprintf(out, "  \"commands\": %zu,\n", s.commands);
  std::fprintf(out, "  \"command_bytes_min\": %zu,\n", run.command_bytes_min);
  std::fprintf(out, "  \"command_bytes_max\": %zu,\n", run.command_bytes_max);
  std::fprintf(out, "  \"bytes_received\": %" PRIu64 ",\n", run.bytes_received);
  std::fprintf(out, "  \"bytes_written\": %" PRIu64 ",\n", run.bytes_written);
  const AnswerFigures& a = run.answers;
  std::fprintf(out, "  \"commands_unanswered\": %" PRIu64 ",\n", a.unanswered);
  std::fprintf(out, "  \"answers_from_list\": %" PRIu64 ",\n", a.from_list);
  std::fprintf(out, "  \"commands_not_in_list\": %" PRIu64 ",\n", a.not_in_list);
  std::fprintf(out, "  \"answers_changed\": %zu,\n", a.changed.size());
  std::fprintf(out, "  \"changed_commands\": [");
  for (std::size_t i = 0; i < a.changed.size(); ++i)
    std::fprintf(out, "%s%" PRIu64, i == 0 ? "" : ", ", a.changed[i]);
  std::fprintf(out, "],\n");
  if (a.delay_min_ms) {
    std::fprintf(out, "  \"answer_delay_min_ms\": %.6f,\n", *a.delay_min_ms);
    std::fprintf(out, "  \"answer_delay_max_ms\": %.6f,\n", *a.delay_max_ms);
  } else {
    std::fprintf(out, "  \"answer_delay_min_ms\": null,\n  \"answer_delay_max_ms\": null,\n");
  }
  std::fprintf(out, "  \"flood_seconds\": %.6f,\n", run.flood_seconds);
  std::fprintf(out, "  \"flood_bytes_per_s\": %.1f,\n", FloodRate(run));
  std::fprintf(out, "  \"interval_mean_ms\": %.6f,\n", s.mean_ms);
  std::fprintf(out, "  \"interval_min_ms\": %.6f,\n", s.min_ms);
  std::fprintf(out, "  \"interval_max_ms\": %.6f,\n", s.max_ms);
  std::fprintf(out, "  \"interval_p50_ms\": %.6f,\n", s.p50_ms);
  std::fprintf(out, "  \"interval_p99_ms\": %.6f,\n", s.p99_ms);
  std::fprintf(out, "  \"interval_p999_ms\": %.6f,\n", s.p999_ms);
  if (s.period_ms) {
    std::fprintf(out, "  \"period_ms\": %.6f,\n", *s.period_ms);
    std::fprintf(out, "  \"deviation_p50_ms\": %.6f,\n", s.dev_p50_ms);
    std::fprintf(out, "  \"deviation_p99_ms\": %.6f,\n", s.dev_p99_ms);
    std::fprintf(out, "  \"deviation_p999_ms\": %.6f,\n", s.dev_p999_ms);
    std::fprintf(out, "  \"deviation_worst_ms\": %.6f,\n", s.dev_worst_ms);
    std::fprintf(out, "  \"drift_ms\": %.6f,\n", s.drift_ms);
    std::fprintf(out, "  \"skipped_deadlines\": %zu,\n", s.skipped_deadlines);
    std::fprintf(out, "  \"bunched_commands\": %zu\n", s.bunched_commands);
  } else {
    std::fprintf(out, "  \"period_ms\": null\n");
  }
  std::fprintf(out, "}\n");
  return std::ferror(out) == 0;
}

// Pairs are formed within a session, so a session of one command or none adds no line and no
// interval spans two sessions. Arrivals are in nanoseconds: 10200000 apart is written as
// 10.200000.
bool WriteIntervals(const std::string& path, const DeviceRun& run) {
  File f(std::fopen(path.c_str(), "w"));
  if (!f) return false;
  for (const std::vector<std::int64_t>& arrivals : run.sessions)
    for (std::size_t i = 1; i < arrivals.size(); ++i)
      std::fprintf(f.get(), "%.6f\n", static_cast<double>(arrivals[i] - arrivals[i - 1]) / 1e6);
  return std::ferror(f.get()) == 0;
}

}  // namespace vorsim
