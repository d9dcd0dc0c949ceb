/*
 * Formats a finished Summary and its RunInfo as a JSON object and as an HTML page that embeds the
 * same JSON. The small helpers turn numbers, texts and lists into fragments, with separate
 * escaping for JSON and for HTML, and the two public functions append these fragments to one
 * string. No state is kept between calls and no statistics are computed here. In the page the
 * tables come first, then the chart library, the data and the chart script, in that order.
 */
#include "report_output.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "byte_text.h"
#include "chart_library.h"

namespace vor::report {
namespace {

// Indexed by the numeric value of IssueKind, as is kIssueTexts below. A new kind needs an entry at
// the same position in both, because a missing initializer would leave a null pointer. These names
// become JSON keys.
constexpr const char* kIssueNames[kIssueKinds] = {
    "bytes_before_first_stamp", "second_header",     "cut_raw_record",  "cut_bin_stamp",
    "raw_without_stamp",        "stamp_without_raw", "unreadable_raw"};
constexpr const char* kIssueTexts[kIssueKinds] = {
    "最初のスタンプより前に受信したバイト (BIN)",
    "2行目の見出し行：同じ秒の再接続でファイルが続いています (RAW)",
    "途中で切れた最後の記録 (RAW)",
    "途中で切れた最後のスタンプ (BIN)",
    "BINログにスタンプのないコマンド記録 (RAW)",
    "RAWログに記録のないスタンプ (BIN)",
    "記録として読めないバイト (RAW)"};

// The format must consume exactly one double. Text beyond 63 characters is cut off by snprintf.
std::string Number(double v, const char* format = "%.3f") {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

std::string Count(std::uint64_t v) { return std::to_string(v); }

// A JSON string. Bytes (answers): everything beyond printable ASCII as the character of its
// value, which keeps the JSON valid. UTF-8 texts (paths, the header) pass as they are. '<' is
// always escaped, so the JSON cannot end the page's script element.
std::string JsonEscaped(std::string_view text, bool bytes) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // characters even in UTF-8 texts, so the comparisons use the unsigned value.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == '<' || (bytes && (c == 0x7F || c >= 0x80 || c == '>' || c == '&'))) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string JsonString(std::string_view bytes) { return JsonEscaped(bytes, true); }
std::string JsonText(std::string_view text) { return JsonEscaped(text, false); }

// Works byte by byte, which leaves UTF-8 intact, since no byte of a multibyte character equals an
// ASCII one. Single quotes pass unchanged, so the result belongs in element text or in attributes
// with double quotes.
std::string Html(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A JSON array of the element text of each item.
template <typename Items, typename Element>
std::string JsonList(const Items& items, const char* separator, Element element) {
  // The separator goes before each item but the first, so an empty list gives "[]". The element
  // function must return valid JSON, as its text is not escaped here.
  std::string out = "[";
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += separator;
    first = false;
    out += element(item);
  }
  return out + "]";
}

// Each column becomes a triple of start, low and high: 1.5, 2 and 3 give [1.500000,2.0000,3.0000].
// The start keeps microseconds, as the log's elapsed times do.
std::string Series(const std::vector<EnvelopeColumn>& series) {
  return JsonList(series, ",", [](const EnvelopeColumn& c) {
    return "[" + Number(c.start_s, "%.6f") + "," + Number(c.low, "%.4f") + "," +
           Number(c.high, "%.4f") + "]";
  });
}

}  // namespace

std::string SummaryJson(const RunInfo& info, const Summary& s) {
  std::string j = "{\n";
  // Takes a value that is already JSON, so strings must come through JsonText or JsonString. It
  // ends each member with a comma and therefore cannot write the last one.
  auto field = [&](const char* name, const std::string& value) {
    j += "  \"" + std::string(name) + "\": " + value + ",\n";
  };
  field("raw_file", JsonText(info.raw_path));
  field("bin_file", JsonText(info.bin_path));
  field("raw_bytes", Count(info.raw_bytes));
  field("bin_bytes", Count(info.bin_bytes));
  field("header", JsonText(info.header));
  field("start", JsonText(info.start));
  field("still_open", info.still_open ? "true" : "false");
  field("connections", Count(s.connections));
  field("length_s", Number(s.length_s, "%.6f"));
  field("commands", Count(s.commands));
  field("bytes_received", Count(s.bytes_received));
  field("intervals", Count(s.intervals));
  field("period_ms", Number(s.period_ms));
  field("mean_interval_ms", Number(s.mean_ms, "%.6f"));
  field("mean_error_ms", Number(s.mean_error_ms, "%.6f"));
  field("deviation_p50_ms", Number(s.dev_p50_ms));
  field("deviation_p99_ms", Number(s.dev_p99_ms));
  field("deviation_max_ms", Number(s.dev_max_ms));
  field("late_ticks", Count(s.late));
  field("gaps", Count(s.gaps));
  field("gap_list", JsonList(s.gap_list, ", ", [](const Gap& g) {
          return "{\"from\": " + JsonText(g.from_clock) + ", \"to\": " + JsonText(g.to_clock) +
                 ", \"interval_ms\": " + Number(g.interval_ms) +
                 ", \"at_s\": " + Number(g.at_s, "%.6f") + "}";
        }));
  field("answer_windows", Count(s.answered_known));
  field("empty_answers", Count(s.empty));
  field("empty_first", JsonText(s.empty_first_clock));
  field("empty_last", JsonText(s.empty_last_clock));
  field("empty_longest_run", Count(s.empty_longest));
  field("empty_longest_from", JsonText(s.empty_longest_clock));
  // "bytes" is the full size of the answer, while "hex" and "text" cover only its preview and may
  // be shorter.
  field("answers", JsonList(s.top_answers, ", ", [](const AnswerCount& a) {
          return "{\"count\": " + Count(a.count) + ", \"bytes\": " + Count(a.size) +
                 ", \"hex\": " + JsonString(Hex(a.preview)) + ", \"text\": " +
                 JsonString(Printable(a.preview)) + "}";
        }));
  field("other_answers", Count(s.other_answers));
  field("answer_counts_exact", s.answers_exact ? "true" : "false");
  std::string issues = "{";
  for (std::size_t k = 0; k < kIssueKinds; ++k) {
    // A length above 1 means that a member already follows the opening brace. Kinds that did not
    // occur are written too, with a count of 0 and an empty offset list, so the set of keys is the
    // same for each run.
    if (issues.size() > 1) issues += ", ";
    issues += "\"" + std::string(kIssueNames[k]) + "\": {\"count\": " + Count(s.issues[k].count) +
              ", \"bytes\": " + Count(s.issues[k].bytes) +
              ", \"offsets\": " + JsonList(s.issues[k].offsets, ",", Count) + "}";
  }
  field("integrity", issues + "}");
  field("series_exact", s.series_exact ? "true" : "false");
  field("interval_series", Series(s.interval_series));
  field("answer_series", Series(s.answer_series));
  const std::string deviations = JsonList(s.deviation_histogram, ",", [](const auto& bin) {
    return "[" + Number(bin.first, "%.4f") + "," + Count(bin.second) + "]";
  });
  // Written without the field helper, because JSON allows no comma after the last member. A new
  // member belongs above this one.
  j += "  \"deviation_histogram\": " + deviations + "\n}\n";
  return j;
}

std::string ReportPage(const RunInfo& info, const Summary& s) {
  std::string p;
  // Inserts name and value as they are: a value taken from the logs or the paths has to pass
  // through Html first, and a name may hold entities such as &gt;.
  auto row = [&](const char* name, const std::string& value) {
    p += "<tr><th>" + std::string(name) + "</th><td>" + value + "</td></tr>\n";
  };
  p += "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">\n<title>実行レポート ";
  p += Html(info.start) + "</title>\n<style>body{font-family:sans-serif;margin:1.5em;max-width:1100px}"
       "table{border-collapse:collapse;margin:.5em 0}th,td{border:1px solid #bbb;padding:2px 8px;"
       "text-align:left;font-weight:normal}th{background:#eef}td.n{text-align:right}"
       ".chart{position:relative;height:320px;margin:1em 0}.warn{color:#a00}</style>\n</head><body>\n";
  p += "<h1>実行レポート</h1>\n";
  if (info.still_open) p += "<p class=\"warn\">接続中のログです：読み始めた時点の大きさまでを集計しました．</p>\n";
  p += "<h2>概要</h2>\n<table>\n";
  row("RAWログ", Html(info.raw_path) + " (" + Count(info.raw_bytes) + " Byte)");
  row("BINログ", Html(info.bin_path) + " (" + Count(info.bin_bytes) + " Byte)");
  row("見出し行", Html(info.header));
  row("接続開始", Html(info.start));
  row("接続時間", Number(s.length_s) + " s");
  if (s.connections > 1) row("接続の数", Count(s.connections));
  row("送信したコマンド", Count(s.commands));
  row("受信したバイト", Count(s.bytes_received) + " Byte");
  row("周期 (間隔の中央値)", Number(s.period_ms) + " ms");
  row("平均間隔", Number(s.mean_ms) + " ms (周期との差 " + Number(s.mean_error_ms) + " ms)");
  row("周期からのずれ p50 / p99 / 最大", Number(s.dev_p50_ms) + " / " + Number(s.dev_p99_ms) +
                                           " / " + Number(s.dev_max_ms) + " ms");
  // The factors 1.5 here and 10 in the next row repeat the thresholds in RunFigures::Finish, so a
  // change there has to be made in these labels too.
  row("遅れた周期 (間隔 &gt; 1.5 × 周期)", Count(s.late));
  row("途切れ (間隔 &gt; 10 × 周期)", Count(s.gaps));
  p += "</table>\n";
  // The rows come from the largest intervals that were kept, so the table can be shorter than the
  // number of gaps given above.
  if (!s.gap_list.empty()) {
    p += "<table><tr><th>途切れの前</th><th>途切れの後</th><th>間隔 [ms]</th></tr>\n";
    for (const Gap& g : s.gap_list) {
      p += "<tr><td>" + Html(g.from_clock) + "</td><td>" + Html(g.to_clock) + "</td><td class=\"n\">" +
           Number(g.interval_ms) + "</td></tr>\n";
    }
    p += "</table>\n";
  }
  p += "<h2>タイミング</h2>\n<div class=\"chart\"><canvas id=\"intervals\"></canvas></div>\n"
       "<div class=\"chart\"><canvas id=\"deviations\"></canvas></div>\n";
  p += "<h2>応答</h2>\n<div class=\"chart\"><canvas id=\"answers\"></canvas></div>\n<table>\n";
  row("応答の窓", Count(s.answered_known));
  row("空の応答", Count(s.empty));
  // The clocks and the longest run are set only once an empty answer has been seen.
  if (s.empty > 0) {
    row("最初 / 最後", Html(s.empty_first_clock) + " / " + Html(s.empty_last_clock));
    row("最長の連続", Count(s.empty_longest) + " (" + Html(s.empty_longest_clock) + " から)");
  }
  p += "</table>\n<table><tr><th>回数</th><th>Byte</th><th>16進</th><th>文字</th></tr>\n";
  for (const AnswerCount& a : s.top_answers) {
    // When the answer counts are not exact, each is marked as a lower bound. The hex text goes in
    // directly, but the printable text can hold markup characters and is escaped.
    p += "<tr><td class=\"n\">" + std::string(s.answers_exact ? "" : "≥") + Count(a.count) +
         "</td><td class=\"n\">" + Count(a.size) + "</td><td><code>" + Hex(a.preview) +
         (a.size > a.preview.size() ? " …" : "") + "</code></td><td><code>" +
         Html(Printable(a.preview)) + "</code></td></tr>\n";
  }
  p += "<tr><td class=\"n\">" + Count(s.other_answers) + "</td><td colspan=\"3\">その他</td></tr>\n</table>\n";
  p += "<h2>整合性</h2>\n<table><tr><th>内容</th><th>件数</th><th>オフセット</th></tr>\n";
  bool any = false;
  for (std::size_t k = 0; k < kIssueKinds; ++k) {
    if (s.issues[k].count == 0) continue;
    any = true;
    std::string offsets;
    for (const std::uint64_t o : s.issues[k].offsets) offsets += (offsets.empty() ? "" : ", ") + Count(o);
    // Only the first offsets of a kind are stored: 25 issues with 20 stored offsets show those 20
    // and then an ellipsis.
    if (s.issues[k].count > s.issues[k].offsets.size()) offsets += ", …";
    std::string count = Count(s.issues[k].count);
    // Index 0 is kBytesBeforeFirstStamp, the one kind whose issue count is a number of bytes.
    if (k == 0) count += " (" + Count(s.issues[k].bytes) + " Byte)";
    p += "<tr><td>" + std::string(kIssueTexts[k]) + "</td><td class=\"n\">" + count + "</td><td>" +
         offsets + "</td></tr>\n";
  }
  if (!any) p += "<tr><td colspan=\"3\">問題はありません．</td></tr>\n";
  p += "</table>\n<script>\n";
  p += ChartLibrary();
  // The data element stands before the chart script because inline scripts run as the page is
  // parsed and see only the elements above them. Its type keeps the browser from running the JSON
  // as code.
  p += "\n</script>\n<script id=\"data\" type=\"application/json\">\n" + SummaryJson(info, s) +
       "</script>\n<script>\n" + std::string(ChartScript()) + "</script>\n</body></html>\n";
  return p;
}

}  // namespace vor::report
