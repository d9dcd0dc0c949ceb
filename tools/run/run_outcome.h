#pragma once
// What a run did, and how the runner tells it: the status line while it runs, the summary at its
// end, the JSON of its figures.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "run_options.h"
#include "tx/expected_answers.h"

namespace vor::run {

struct JudgedLogs;

struct RunOutcome {
  int status = kExitDone;
  // Why the run ended other than as planned; empty when it did.
  std::string reason;
  // What kept the run from finishing, for the outputs: "port", "device gone", "write", "log",
  // "interrupted", "bad input"; empty when nothing did.
  std::string error_type;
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
  std::string exchange_log;
  std::string simulator_output;
  std::optional<ExpectedList> list;           // once read
  std::set<std::uint32_t> incomplete_lines;  // list indices of writes that did not go out whole
  // The report's findings in the logs, once they are closed.
  std::shared_ptr<const JudgedLogs> judged;
  // Answers met and not met, as judged so far or in the end; none without expectations.
  std::optional<std::uint64_t> met, not_met;
};

// How often the run sent list line `index` (from 0): the tick goes through the list in order.
std::uint64_t SentOfLine(const RunOutcome& outcome, std::size_t index);
// Whether the run ended before it could finish list line `index`: the port never opened, or it
// ended on the way (the line due, the lines never sent, a write that did not go out whole).
bool LineUnfinished(const RunOutcome& outcome, std::size_t index);

struct Progress {
  std::uint64_t sent = 0;
  std::optional<std::uint64_t> planned;
  std::optional<std::uint64_t> met, not_met;
  std::string interval;  // as the window shows it, in ms
  double elapsed_s = 0;
  std::optional<double> left_s;
};

// One line: commands sent of those planned, answers met and not met, the last interval, elapsed
// and time left.
std::string ProgressText(const Progress& progress);

// The block that ends the run on standard error, with the paths of the logs and the outputs.
std::string SummaryText(const RunOptions& options, const RunOutcome& outcome);

// The run's own figures: the options, the counts, the exit status and the logs.
// Written in pieces: the report's lists within it may be as long as the logs.
void WriteOutcomeJson(const RunOptions& options, const RunOutcome& outcome,
                      const std::function<void(std::string_view)>& put);

// Why the report's lists of the run's findings could not be kept whole (their temporary file
// failed), or empty: an output made from them would leave some out.
std::string ListsError(const RunOutcome& outcome);

}  // namespace vor::run
