#pragma once
// What a run did, and how the runner tells it: the status line while it runs, the summary at its
// end, the JSON of its figures.
#include <cstdint>
#include <optional>
#include <string>

#include "run_options.h"

namespace vor::run {

struct RunOutcome {
  int status = kExitDone;
  // Why the run ended other than as planned; empty when it did.
  std::string reason;
  bool interrupted = false;
  std::string settings_file;  // empty: the defaults
  std::string port;
  std::uint32_t step_ms = 0;
  std::uint32_t list_lines = 0;
  std::optional<std::uint64_t> commands_planned;  // none: for a time
  std::uint64_t commands_sent = 0;
  std::uint64_t incomplete_writes = 0;
  std::uint64_t skipped_deadlines = 0;
  double elapsed_s = 0;
  std::string raw_log;  // empty: none made
  std::string bin_log;
  std::string simulator_output;
};

struct Progress {
  std::uint64_t sent = 0;
  std::optional<std::uint64_t> planned;
  std::string interval;  // as the window shows it, in ms
  double elapsed_s = 0;
  std::optional<double> left_s;
};

// One line: commands sent of those planned, the last interval, elapsed and time left.
std::string ProgressText(const Progress& progress);

// The block that ends the run on standard error, with the paths of the logs and the outputs.
std::string SummaryText(const RunOptions& options, const RunOutcome& outcome);

// The run's own figures: the options, the counts, the exit status and the logs.
std::string OutcomeJson(const RunOptions& options, const RunOutcome& outcome);

}  // namespace vor::run
