// Log pairs written by a small generator of their own, not by the program, from a list of what
// was sent when and what came back; the report's JSON must give the figures that the list
// itself gives, exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "byte_source.h"
#include "pair_parser.h"
#include "report_output.h"
#include "run_figures.h"
#include "support/generated_logs.h"
#include "support/simulator_process.h"

namespace vor::report {
namespace {

struct Sent {
  std::int64_t elapsed_us;
  std::string answer;  // what the BIN log holds after this command's stamp
  std::int64_t deadline = 0;  // of the timer's grid, whose tick sent it
};

const std::string kUsual = "OK";

std::string Clock(std::int64_t elapsed_us) { return test::GeneratedClock(elapsed_us); }
std::string Stamp(std::int64_t us) { return test::GeneratedStamp(us); }

struct Logs {
  std::string raw = "#\r\n";
  std::string bin;
};

Logs Write(const std::vector<Sent>& sent) {
  Logs logs;
  for (const Sent& s : sent) {
    logs.raw += Stamp(s.elapsed_us) + "CMD,\x01 \x02";
    logs.bin += Stamp(s.elapsed_us) + s.answer;
  }
  return logs;
}

// A run at a Step with a repeating jitter of known microseconds.
std::vector<Sent> SteadyRun(std::int64_t step_us, std::size_t commands, std::int64_t jitter_us) {
  std::vector<Sent> sent;
  std::int64_t at = step_us;
  for (std::size_t i = 0; i < commands; ++i) {
    sent.push_back({at, kUsual, static_cast<std::int64_t>(i)});
    at += step_us + (static_cast<std::int64_t>(i * 7 % 11) - 5) * jitter_us;
  }
  return sent;
}

// The figures as the list gives them.
struct Truth {
  std::vector<std::uint64_t> intervals;  // sorted
  std::uint64_t period_us = 0;
  std::vector<std::uint64_t> deviations;  // sorted
  std::uint64_t late = 0, gaps = 0, skipped = 0;
  std::uint64_t unanswered = 0, late_answers = 0, runs = 0, in_runs = 0, longest = 0;
};

std::uint64_t AtRank(const std::vector<std::uint64_t>& sorted, double q) {
  return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
}

Truth TruthOf(const std::vector<Sent>& sent) {
  Truth t;
  for (std::size_t i = 1; i < sent.size(); ++i) {
    t.intervals.push_back(static_cast<std::uint64_t>(sent[i].elapsed_us - sent[i - 1].elapsed_us));
  }
  std::sort(t.intervals.begin(), t.intervals.end());
  t.period_us = AtRank(t.intervals, 0.5);
  for (const std::uint64_t v : t.intervals) {
    t.deviations.push_back(v > t.period_us ? v - t.period_us : t.period_us - v);
    const double periods = static_cast<double>(v) / static_cast<double>(t.period_us);
    t.late += periods > 1.5;
    t.gaps += periods > 10;
  }
  std::sort(t.deviations.begin(), t.deviations.end());
  for (std::size_t i = 1; i < sent.size(); ++i) {
    t.skipped += static_cast<std::uint64_t>(sent[i].deadline - sent[i - 1].deadline - 1);
  }
  std::uint64_t run = 0;
  for (std::size_t i = 0; i <= sent.size(); ++i) {
    const bool empty = i < sent.size() && sent[i].answer.empty();
    const bool late = empty && i + 1 < sent.size() && sent[i + 1].answer == kUsual + kUsual;
    t.late_answers += late;
    if (empty && !late) {
      ++t.unanswered;
      ++run;
      continue;
    }
    if (run > 0) {
      ++t.runs;
      t.in_runs += run >= 2 ? run : 0;
      t.longest = std::max(t.longest, run);
    }
    run = 0;
  }
  return t;
}

std::string Report(const std::vector<Sent>& sent, std::string* page = nullptr) {
  const Logs logs = Write(sent);
  MemorySource raw(logs.raw);
  MemorySource bin(logs.bin);
  RunFigures figures;
  PairFigures pair;
  EXPECT_EQ(ParseLogPair(raw, bin, figures, pair), std::nullopt);
  RunInfo info;
  info.raw_bytes = pair.raw_bytes;
  info.bin_bytes = pair.bin_bytes;
  const Summary summary = figures.Finish();
  if (page) *page = ReportPage(info, summary);
  return SummaryJson(info, summary);
}

double Ms(std::uint64_t us) { return static_cast<double>(us) / 1000.0; }

void ExpectTruth(const std::vector<Sent>& sent) {
  const std::string json = Report(sent);
  const Truth t = TruthOf(sent);
  using test::JsonNumber;
  EXPECT_EQ(JsonNumber(json, "commands"), sent.size());
  EXPECT_EQ(JsonNumber(json, "intervals"), t.intervals.size());
  EXPECT_EQ(JsonNumber(json, "interval_resolution_us"), 1);
  EXPECT_EQ(JsonNumber(json, "period_ms"), Ms(t.period_us)) << json.substr(0, 1500);
  const std::pair<const char*, double> quantiles[] = {
      {"p50", 0.5}, {"p90", 0.9}, {"p99", 0.99}, {"p99_9", 0.999}, {"max", 1.0}};
  for (const auto& [name, q] : quantiles) {
    EXPECT_EQ(JsonNumber(json, std::string("interval_") + name + "_ms"), Ms(AtRank(t.intervals, q))) << name;
    EXPECT_EQ(JsonNumber(json, std::string("deviation_") + name + "_ms"), Ms(AtRank(t.deviations, q))) << name;
  }
  EXPECT_EQ(JsonNumber(json, "late_ticks"), t.late);
  EXPECT_EQ(JsonNumber(json, "gaps"), t.gaps);
  EXPECT_EQ(JsonNumber(json, "skipped_deadlines"), t.skipped);
  EXPECT_EQ(JsonNumber(json, "unanswered"), t.unanswered);
  EXPECT_EQ(JsonNumber(json, "late_answers"), t.late_answers);
  EXPECT_EQ(JsonNumber(json, "unanswered_runs"), t.runs);
  EXPECT_EQ(JsonNumber(json, "unanswered_in_runs"), t.in_runs);
  EXPECT_EQ(JsonNumber(json, "empty_longest_run"), t.longest);
}

TEST(ReportKnownTruth, StepsFrom1To1000HaveTheirExactQuantiles) {
  for (const std::int64_t step_ms : {1, 10, 100, 1000}) {
    SCOPED_TRACE("Step " + std::to_string(step_ms));
    // Jitter of 7 µs at Step 1 up to 7 ms at Step 1000: every quantile a distinct value.
    ExpectTruth(SteadyRun(step_ms * 1000, step_ms >= 100 ? 300 : 3000, 7 * step_ms));
  }
}

// Step 10: a tick 9 ms late whose command before it has its answer after the late stamp, an
// unanswered run of commands 101 to 105, a gap of 250 ms before command 151.
TEST(ReportKnownTruth, LateTickLateAnswerUnansweredRunAndGap) {
  std::vector<Sent> sent = SteadyRun(10000, 400, 3);
  for (std::size_t i = 50; i < sent.size(); ++i) sent[i].elapsed_us += 9000;
  for (std::size_t i = 51; i < sent.size(); ++i) sent[i].elapsed_us -= 9000;
  sent[49].answer = "";
  sent[50].answer = kUsual + kUsual;
  for (std::size_t i = 100; i < 105; ++i) sent[i].answer = "";
  for (std::size_t i = 150; i < sent.size(); ++i) {
    sent[i].elapsed_us += 240000;
    sent[i].deadline += 24;
  }
  ExpectTruth(sent);
  const std::string json = Report(sent);
  EXPECT_EQ(test::JsonNumber(json, "late_answers"), 1);
  EXPECT_EQ(test::JsonNumber(json, "unanswered"), 5);
  EXPECT_EQ(test::JsonNumber(json, "gaps"), 1);
  EXPECT_EQ(test::JsonNumber(json, "skipped_deadlines"), 24);
  const auto moment = [&](std::size_t i) {
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.6f", static_cast<double>(sent[i].elapsed_us) / 1e6);
    return "{\"record\": " + std::to_string(i + 1) + ", \"csv_row\": " + std::to_string(i + 2) +
           ", \"clock\": \"" + Clock(sent[i].elapsed_us) + "\", \"elapsed_s\": " + elapsed + "}";
  };
  EXPECT_NE(json.find("{\"first\": " + moment(100) + ", \"last\": " + moment(104) + ", \"length\": 5"),
            std::string::npos) << json;
  EXPECT_NE(json.find("{\"command\": " + moment(49) + ", \"interval_ms\": 10.00"), std::string::npos);
  EXPECT_NE(json.find("\"late_tick\": true"), std::string::npos);
  EXPECT_NE(json.find("{\"from\": " + moment(149) + ", \"to\": " + moment(150)), std::string::npos);
}

// The two runs where a late answer was taken for a missing one: a late tick on a loaded
// processor, and the real window on an idle one, whose device leaves every 7th command
// unanswered and never two in a row.
TEST(ReportKnownTruth, LateAnswersAreNotMissingOnes) {
  std::vector<Sent> loaded = SteadyRun(10000, 100, 0);
  loaded[40].elapsed_us += 6000;  // the tick comes late; the answer before it later still
  loaded[39].answer = "";
  loaded[40].answer = kUsual + kUsual;
  const std::string loaded_json = Report(loaded);
  EXPECT_EQ(test::JsonNumber(loaded_json, "unanswered"), 0);
  EXPECT_EQ(test::JsonNumber(loaded_json, "late_answers"), 1);

  std::vector<Sent> window = SteadyRun(10000, 700, 2);
  for (std::size_t i = 6; i < window.size(); i += 7) window[i].answer = "";
  window[350].answer = "";  // the command after a silent one: its answer lands one window on
  window[351].answer = kUsual + kUsual;
  ASSERT_TRUE(window[349].answer.empty());
  std::string page;
  const std::string json = Report(window, &page);
  EXPECT_EQ(test::JsonNumber(json, "unanswered"), 100);
  EXPECT_EQ(test::JsonNumber(json, "late_answers"), 1);
  EXPECT_EQ(test::JsonNumber(json, "empty_longest_run"), 1);
  EXPECT_EQ(test::JsonNumber(json, "unanswered_in_runs"), 0);
  EXPECT_NE(page.find("応答のないコマンドが 100 件 (14.3 %) あります．"), std::string::npos);
  EXPECT_LT(page.find("id=\"verdict\""), page.find("<h2"));
}

}  // namespace
}  // namespace vor::report
