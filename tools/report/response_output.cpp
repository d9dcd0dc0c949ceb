/*
 * Turns a finished ResponseSummary into HTML fragments for the page and into one JSON object. Both
 * print times through ResponseMsText, which drops the digits the measuring step cannot give. Where
 * nothing was measured the page has an empty cell and the JSON null, so that a missing time does
 * not read as zero. The fragments are returned whole, while the JSON goes out through the JsonPut
 * callback, in pieces once the findings' lists grow long.
 */
#include "response_output.h"

#include <cinttypes>
#include <cstdio>

#include "page_text.h"

namespace vor::report {
namespace {

// Indexed by the kind of finding, as is s.issues, and used as JSON keys; a new kind needs its
// entry at the same place in both tables.
constexpr const char* kIssueNames[] = {"bad_row", "record_back", "cut_last_row", "sent_before_stamp",
                                       "row_without_record"};
constexpr const char* kIssueTexts[] = {
    "行として読めない行",
    "記録の番号が前の行より大きくない行",
    "途中で切れた最後の行",
    "記録のスタンプより前に送信した行 (別の接続の交換ログ)",
    "RAW・BINログに記録のない行"};
// Only the lengths are checked here: two entries swapped in one table would still compile and put
// a count under the wrong name.
static_assert(std::size(kIssueNames) == kExchangeIssueKinds && std::size(kIssueTexts) == kExchangeIssueKinds,
              "a name and a text for every kind of finding");
// The order is that of ResponseTimes::ns; the fixed indexes 0, 2 and 3 further down rely on it
// too.
constexpr const char* kQuantileNames[4] = {"p50", "p90", "p99", "max"};
constexpr const char* kQuantileTexts[4] = {"p50", "p90", "p99", "最大"};

std::string N(std::uint64_t v) { return std::to_string(v); }

// The smallest power of ten of nanoseconds at least `step`, up to 1 ms.
std::uint64_t DigitUnit(std::uint64_t step_ns) {
  // A step of 100 gives 100, 101 gives 1000, and 0 or 1 gives 1. The cap at 1 ms keeps the count
  // of decimals from falling below zero.
  std::uint64_t unit = 1;
  while (unit < step_ns && unit < 1'000'000) unit *= 10;
  return unit;
}

}  // namespace

std::string ResponseMsText(std::uint64_t ns, std::uint64_t step_ns) {
  const std::uint64_t unit = DigitUnit(step_ns);
  // Half a unit added first rounds to the nearest multiple. It comes before the split at the point
  // so that a carry reaches the whole milliseconds: 1999960 ns at a unit of 100 becomes 2000000
  // and prints as 2.0000.
  const std::uint64_t rounded = (ns + unit / 2) / unit * unit;
  int decimals = 6;
  // Each factor of ten in the unit takes away one of the six decimals that nanoseconds need: a
  // unit of 100 leaves four.
  for (std::uint64_t u = unit; u > 1; u /= 10) --decimals;
  char text[48];
  const std::uint64_t part = rounded % 1'000'000 / unit;
  if (decimals == 0) {
    std::snprintf(text, sizeof text, "%" PRIu64, rounded / 1'000'000);
  } else {
    // The zero padding holds the digits in place: 1005000 ns at a unit of 100 has the part 50,
    // which prints as 1.0050.
    std::snprintf(text, sizeof text, "%" PRIu64 ".%0*" PRIu64, rounded / 1'000'000, decimals, part);
  }
  return text;
}

namespace {

std::string Ms(std::uint64_t ns, std::uint64_t step_ns) { return ResponseMsText(ns, step_ns); }

// list_index counts the list's commands from 1, and 0 stands for a command sent by hand. Without a
// list, or with an index past its end, the position itself is shown instead of the stored line
// number.
std::string LineName(const ResponseLine& l, const ExpectedList* list) {
  if (l.list_index == 0) return "手動送信";
  if (list != nullptr && l.list_index <= list->commands.size()) {
    return N(list->commands[l.list_index - 1].line) + " 行目";
  }
  return N(l.list_index) + " 番目のコマンド";
}

std::string TimesCells(const ResponseTimes& t, std::uint64_t step_ns) {
  std::string out;
  for (const std::uint64_t ns : t.ns) out += "<td class=\"n\">" + (t.count > 0 ? Ms(ns, step_ns) : "") + "</td>";
  return out;
}

// Gives members without braces, so that two groups fit into one object with name keeping their
// keys apart. The _ns values stay unrounded; only the _ms ones follow step_ns.
std::string TimesJson(const char* name, const ResponseTimes& t, std::uint64_t step_ns) {
  std::string out = "\"" + std::string(name) + "_count\": " + N(t.count);
  for (std::size_t q = 0; q < 4; ++q) {
    const std::string field = std::string(name) + "_" + kQuantileNames[q];
    out += ", \"" + field + "_ns\": " + (t.count > 0 ? N(t.ns[q]) : "null");
    out += ", \"" + field + "_ms\": " + (t.count > 0 ? Ms(t.ns[q], step_ns) : "null");
  }
  return out;
}

std::string TimerText(const ExchangeHeader& h) {
  return h.latency_timer_ms ? N(*h.latency_timer_ms) + " ms" : "不明";
}

}  // namespace

std::string NoResponseTimesRow() {
  return "<tr><th>応答時間</th><td>交換ログがありません：応答時間には EXCName (交換ログ) が必要です．</td></tr>\n";
}

ResponseTexts ResponseTimeTexts(const ResponseSummary& s, const std::string& exchange_path,
                                const ExpectedList* list) {
  ResponseTexts t;
  const std::uint64_t step = s.step_ns;
  t.row = "<tr><th><a href=\"#response-times\">応答時間</a></th><td>" +
          (s.first.count == 0 ? std::string("応答のあった記録がありません")
                              : "最初のバイト p50 " + Ms(s.first.ns[0], step) + " ms，p99 " +
                                    Ms(s.first.ns[2], step) + " ms，最大 " + Ms(s.first.ns[3], step) + " ms") +
          " (" + N(s.first.count) + " 件)" +
          (s.without_row > 0 ? "，交換ログの行のない記録 " + N(s.without_row) : "") + "</td></tr>\n";
  // The same condition guards the table with this id further down, so the link has a target.
  if (s.Findings() > 0) {
    t.row += "<tr><th><a href=\"#exchange-integrity\">交換ログの整合性の問題</a></th><td>" + N(s.Findings()) +
             " 件</td></tr>\n";
  }
  if (s.latency_cluster) {
    t.warning = "<p class=\"warn\">最初のバイトの時間が USB アダプターのレイテンシタイマー (" +
                TimerText(s.header) + ") の近くに集まっています (p50 " + Ms(s.first.ns[0], step) +
                " ms)：応答時間の多くはアダプターの待ち時間です．</p>\n";
  }
  std::string& p = t.section;
  p += "<h2 id=\"response-times\">応答時間</h2>\n<p>コマンドの最後のバイトが出てから応答の最初のバイトと最後のバイトを"
       "受信するまで (交換ログ " + Html(exchange_path) + "，" + N(s.exchange_bytes) + " Byte，カウンター " +
       N(s.header.counter_hz) + " Hz，" + N(step) + " ns 刻み，レイテンシタイマー " + TimerText(s.header) +
       ")．記録 " + N(s.records) + "，交換ログの行のある記録 " + N(s.joined) + "，うち応答あり " +
       N(s.answered) + "．</p>\n";
  p += t.warning;
  p += "<table><tr><th></th>";
  for (const char* q : kQuantileTexts) p += "<th>" + std::string(q) + " [ms]</th>";
  p += "<th>件数</th></tr>\n<tr><th>最初のバイト</th>" + TimesCells(s.first, step) + "<td class=\"n\">" +
       N(s.first.count) + "</td></tr>\n<tr><th>最後のバイト</th>" + TimesCells(s.last, step) +
       "<td class=\"n\">" + N(s.last.count) + "</td></tr>\n</table>\n";
  if (s.answered > 0) p += "<div class=\"chart\"><canvas id=\"responses\"></canvas></div>\n";
  p += "<h3>リストの行ごと</h3>\n<table><tr><th>コマンド</th><th>記録</th><th>応答あり</th>"
       "<th>最初のバイト p50 [ms]</th><th>p99 [ms]</th><th>最大 [ms]</th>"
       "<th>最後のバイト p50 [ms]</th><th>p99 [ms]</th><th>最大 [ms]</th></tr>\n";
  for (const ResponseLine& l : s.lines) {
    const auto cells = [&](const ResponseTimes& r) {
      std::string out;
      for (const std::size_t q : {0, 2, 3}) {
        // Rounded by the line's own step, which may differ from the step of the table above.
        out += "<td class=\"n\">" + (r.count > 0 ? Ms(r.ns[q], l.step_ns) : "") + "</td>";
      }
      return out;
    };
    p += "<tr><td>" + LineName(l, list) + "</td><td class=\"n\">" + N(l.rows) + "</td><td class=\"n\">" +
         N(l.first.count) + "</td>" + cells(l.first) + cells(l.last) + "</tr>\n";
  }
  p += "</table>\n";
  if (s.Findings() > 0) {
    p += "<h3 id=\"exchange-integrity\">交換ログの整合性</h3>\n<table><tr><th>内容</th><th>件数</th>"
         "<th>オフセット (長さ)</th></tr>\n";
    for (std::size_t k = 0; k < kExchangeIssueKinds; ++k) {
      const IssueTally& tally = s.issues[k];
      if (tally.count == 0) continue;
      std::string at;
      for (const auto& [offset, bytes] : tally.at) {
        at += (at.empty() ? "" : ", ") + N(offset) + (bytes > 0 ? " (" + N(bytes) + " Byte)" : "");
      }
      // The list at stops at kFindingsShown entries while count goes on: 25 findings show 20
      // offsets and 5 more as a number.
      if (tally.count > tally.at.size()) at += " … ほか " + N(tally.count - tally.at.size()) + " 件";
      p += "<tr><td>" + std::string(kIssueTexts[k]) + "</td><td class=\"n\">" + N(tally.count) + "</td><td>" +
           at + "</td></tr>\n";
    }
    p += "</table>\n";
  }
  return t;
}

void WriteResponseJson(const ResponseSummary& s, const std::string& exchange_path, bool lists,
                       const JsonPut& put) {
  const std::uint64_t step = s.step_ns;
  std::string j = "{\"exchange_file\": " + JsonText(exchange_path) + ", \"exchange_bytes\": " +
                  N(s.exchange_bytes) + ", \"counter_hz\": " + N(s.header.counter_hz) +
                  ", \"latency_timer_ms\": " + (s.header.latency_timer_ms ? N(*s.header.latency_timer_ms) : "null") +
                  ", \"resolution_ns\": " + N(s.resolution_ns) + ", \"step_ns\": " + N(step) +
                  ", \"records\": " + N(s.records) + ", \"joined\": " + N(s.joined) + ", \"without_row\": " +
                  N(s.without_row) + ", \"answered\": " + N(s.answered) +
                  ",\n    \"quantile_rank\": \"floor(q * (n - 1)) of the sorted times, 0-based\", " +
                  TimesJson("first_byte", s.first, step) + ",\n    " + TimesJson("last_byte", s.last, step) +
                  ",\n    \"latency_cluster\": " + (s.latency_cluster ? "true" : "false") +
                  ", \"latency_cluster_rule\": \"first_byte p50 within 1 ms of latency_timer_ms, which is above 1 ms\"" +
                  ",\n    \"histogram\": {\"bar_ns\": " + N(static_cast<std::uint64_t>(s.edges.width)) +
                  ", \"first_bar_ns\": " + std::to_string(s.edges.first) + ", \"first_byte_below\": " +
                  N(s.first_bars.below) + ", \"first_byte_above\": " + N(s.first_bars.above) +
                  ", \"last_byte_below\": " + N(s.last_bars.below) + ", \"last_byte_above\": " +
                  N(s.last_bars.above) + ", \"bars\": [";
  // Both histograms lie on the same edges and need equally many bars, as the length is taken from
  // the first. An entry holds the lower edge in nanoseconds, then the two counts.
  for (std::size_t i = 0; i < s.first_bars.bars.size(); ++i) {
    j += (i > 0 ? "," : "") + std::string("[") +
         std::to_string(s.edges.first + static_cast<std::int64_t>(i) * s.edges.width) + "," +
         N(s.first_bars.bars[i]) + "," + N(s.last_bars.bars[i]) + "]";
  }
  j += "]}";
  if (lists) {
    j += ",\n    \"lines\": [";
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
      const ResponseLine& l = s.lines[i];
      j += (i > 0 ? ",\n      " : "") + std::string("{\"list_index\": ") +
           (l.list_index > 0 ? N(l.list_index) : "null") + ", \"records\": " + N(l.rows) +
           ", \"step_ns\": " + N(l.step_ns) + ", " + TimesJson("first_byte", l.first, l.step_ns) + ", " +
           TimesJson("last_byte", l.last, l.step_ns) + "}";
    }
    j += "],\n    \"integrity\": {";
    for (std::size_t k = 0; k < kExchangeIssueKinds; ++k) {
      const IssueTally& tally = s.issues[k];
      j += std::string(k > 0 ? ", " : "") + "\"" + kIssueNames[k] + "\": {\"count\": " + N(tally.count) +
           ", \"bytes\": " + N(tally.bytes) + ", \"at\": [";
      // Reads what IssueTally::Add stored: two 64-bit values a finding, the offset first. The two
      // reads are statements of their own because the operands of + have no fixed order of
      // evaluation.
      SpillReader at(tally.all);
      for (std::uint64_t i = 0; i < tally.count; ++i) {
        const auto offset = at.Get<std::uint64_t>();
        const auto bytes = at.Get<std::uint64_t>();
        j += std::string(i > 0 ? "," : "") + "{\"offset\": " + N(offset) + ", \"bytes\": " + N(bytes) + "}";
        // Handing over at 64 KiB bounds the memory for a long list, and clearing afterwards keeps
        // a piece from going out twice.
        if (j.size() >= (1 << 16)) {
          put(j);
          j.clear();
        }
      }
      j += "]}";
    }
    j += "}";
  }
  put(j + "}");
}

}  // namespace vor::report
