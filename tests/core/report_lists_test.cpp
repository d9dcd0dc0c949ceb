// The lists behind the counts are whole in the JSON however long they grow, while the page
// shows their first entries and how many more there are.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "byte_source.h"
#include "pair_parser.h"
#include "report_output.h"
#include "run_figures.h"

namespace vor::report {
namespace {

std::string Stamp(int i) {
  char text[40];
  std::snprintf(text, sizeof text, "%d.%06d,10:%02d:%02d,", i / 100, i % 100 * 10000, i / 6000 % 60,
                i / 100 % 60);
  return text;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ReportLists, EveryUnansweredRunAndFindingIsInTheJson) {
  // Every 3rd command unanswered: runs of one, far more than memory would keep; every 50th
  // record followed by bytes that are no record, each a finding.
  constexpr int kCommands = 60000;
  std::string raw = "#\r\n";
  std::string bin;
  for (int i = 1; i <= kCommands; ++i) {
    raw += Stamp(i) + "CMD,A";
    if (i % 50 == 0) raw += "\r\n#garbage#";
    bin += Stamp(i) + (i % 3 == 0 ? "" : "OK");
  }
  MemorySource raw_source(raw);
  MemorySource bin_source(bin);
  RunFigures figures;
  PairFigures pair;
  ASSERT_EQ(ParseLogPair(raw_source, bin_source, figures, pair), std::nullopt);
  const Summary s = figures.Finish();
  ASSERT_EQ(s.unanswered_runs, kCommands / 3);
  const IssueTally& unreadable = s.issues[static_cast<std::size_t>(IssueKind::kUnreadableRaw)];
  ASSERT_EQ(unreadable.count, kCommands / 50);

  RunInfo info;
  info.raw_bytes = pair.raw_bytes;
  info.bin_bytes = pair.bin_bytes;
  const std::string json = SummaryJson(info, s);
  EXPECT_EQ(s.ListError(), "");
  const std::size_t list = json.find("\"unanswered_run_list\": [");
  const std::size_t list_end = json.find("]", list);
  ASSERT_NE(list, std::string::npos);
  const std::string runs = json.substr(list, list_end - list);
  EXPECT_EQ(Occurrences(runs, "\"first\": "), static_cast<std::size_t>(kCommands / 3));
  // The first and the last, each in its place: record n is command n - 1.
  EXPECT_NE(runs.find("{\"first\": {\"record\": 3, \"csv_row\": 4, \"clock\": \"10:00:00\""),
            std::string::npos);
  EXPECT_NE(runs.find("{\"first\": {\"record\": 60000, \"csv_row\": 60001, \"clock\": \"10:10:00\""),
            std::string::npos);
  const std::size_t at = json.find("\"unreadable_raw\": {");
  const std::string findings = json.substr(at, json.find("]}", at) - at);
  EXPECT_EQ(Occurrences(findings, "{\"offset\": "), static_cast<std::size_t>(kCommands / 50));

  const std::string page = ReportPage(info, s);
  EXPECT_NE(page.find("… ほか " + std::to_string(kCommands / 3 - kListShownOnPage) + " 件"),
            std::string::npos);
}

}  // namespace
}  // namespace vor::report
