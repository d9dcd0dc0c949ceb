#pragma once
// The JSON summary and the page of a run.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "run_figures.h"

namespace vor::report {

// Takes the JSON piece by piece: with its lists it may be as long as the log.
using JsonPut = std::function<void(std::string_view)>;

struct RunInfo {
  std::string raw_path;  // UTF-8
  std::string bin_path;
  std::string header;    // UTF-8 for showing
  std::string start;     // "2024-03-01 14:05:09" from the file stamp, or empty
  bool still_open = false;
  std::uint64_t raw_bytes = 0;
  std::uint64_t bin_bytes = 0;
  std::string csv_link;  // the CSV as the page links it, or empty without one
  std::optional<double> day_start_s;  // clock time of the run's start, seconds into its day
  // With --expect: the answers judged (expected_output.h); empty without a list.
  std::string expected_verdict, expected_row, expected_section;
  std::function<void(const JsonPut&)> expected_json;  // writes its object
  // With an exchange log: the response times (response_output.h); without, the row that says
  // they need one.
  std::string response_row, response_warning, response_section;
  std::uint64_t exchange_findings = 0;
  std::function<void(const JsonPut&, bool lists)> response_json;  // writes its object
};

// lists: the lists behind the counts too, every entry (the page's charts need none of them).
void WriteSummaryJson(const RunInfo& info, const Summary& summary, const JsonPut& put, bool lists = true);
std::string SummaryJson(const RunInfo& info, const Summary& summary, bool lists = true);
// The verdict's one line: the worst finding, or that there is none.
std::string VerdictLine(const RunInfo& info, const Summary& summary);
// One self-contained page: the figures as tables, the charts drawn by the embedded library.
std::string ReportPage(const RunInfo& info, const Summary& summary);

}  // namespace vor::report
