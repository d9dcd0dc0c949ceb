/*
 * Turns a run's finished summary into three outputs: a one-line verdict, a JSON document and an
 * HTML page with tables and charts. Nothing is measured here; the counts come in ready and are
 * formatted, with shares, differences and the verdict worked out on the way. WriteSummaryJson
 * hands its text to a callback in pieces, and SummaryJson collects those pieces into one string.
 * ReportPage embeds that JSON without its long lists, as the data for the page's chart script.
 * VerdictLine feeds both the JSON and the page, so the two state the same result for the same
 * input.
 */
#include "report_output.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "byte_text.h"
#include "chart_library.h"
#include "csv_rows.h"
#include "page_text.h"

namespace vor::report {
namespace {

// JSON keys of the findings. The position is the index into Summary::issues, so this order, that
// of kIssueTexts and that of the issue kinds must change together.
constexpr const char* kIssueNames[] = {
    "bytes_before_first_stamp", "second_header",     "cut_raw_record",  "cut_bin_stamp",
    "raw_without_stamp",        "stamp_without_raw", "unreadable_raw"};
// The page's wording for the same kinds, read with the same index k as kIssueNames.
constexpr const char* kIssueTexts[] = {
    "最初のスタンプより前に受信したバイト (BIN)",
    "2行目の見出し行：同じ秒の再接続でファイルが続いています (RAW)",
    "途中で切れた最後の記録 (RAW)",
    "途中で切れた最後のスタンプ (BIN)",
    "BINログにスタンプのないコマンド記録 (RAW)",
    "RAWログに記録のないスタンプ (BIN)",
    "記録として読めないバイト (RAW)"};
// Catches a kind added without its name or text. Two entries swapped within one array still
// compile, and the counts would then stand under the wrong label.
static_assert(std::size(kIssueNames) == kIssueKinds && std::size(kIssueTexts) == kIssueKinds,
              "a name and a text for every kind of finding");
// Size at which collected JSON is handed on. It is a threshold and no maximum: the check runs
// after an entry is appended, so a piece can be longer.
constexpr std::size_t kJsonPiece = std::size_t{1} << 16;
// Spelled to fit inside a JSON key, as in "interval_p99_9_ms"; kQuantileTexts holds the page's
// spelling. Both follow the order of the five values in interval_ms and deviation_ms.
constexpr const char* kQuantileNames[5] = {"p50", "p90", "p99", "p99_9", "max"};
constexpr const char* kQuantileTexts[5] = {"p50", "p90", "p99", "p99.9", "最大"};

// The format must take exactly one double. Text beyond 63 characters is cut.
std::string Number(double v, const char* format = "%.3f") {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Takes an unsigned value: a negative number passed here would wrap to a huge one.
std::string Count(std::uint64_t v) { return std::to_string(v); }

// Microseconds as milliseconds with all their digits.
std::string Ms(std::uint64_t us) {
  // Whole-number arithmetic, so no digit is lost to rounding: 12345 gives "12.345" and 5 gives
  // "0.005". The largest 64-bit value needs 21 characters, which fit.
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64 ".%03" PRIu64, us / 1000, us % 1000);
  return text;
}

// An empty whole gives "0.0" instead of a division by zero. One decimal hides small shares: 1 of
// 10000 also prints "0.0", so callers show the count beside it.
std::string Percent(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? "0.0" : Number(100.0 * static_cast<double>(part) / static_cast<double>(whole), "%.1f");
}

// A threshold as the page's texts say it: "1.5", "10".
std::string Plain(double value) { return Number(value, "%g"); }

// A JSON array of the element text of each item.
template <typename Items, typename Element>
std::string JsonList(const Items& items, const char* separator, Element element) {
  // The separator goes before each element but the first, so no trailing comma arises and an empty
  // list gives "[]". The whole array is built in memory, unlike the lists WriteSummaryJson writes
  // in pieces.
  std::string out = "[";
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += separator;
    first = false;
    out += element(item);
  }
  return out + "]";
}

// The lists' entries are appended in place: a list may hold an entry for every 100th command.
void AppendCount(std::string& out, std::uint64_t v) {
  // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its error
  // code needs no look.
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// As Ms does.
void AppendMs(std::string& out, std::uint64_t us) {
  AppendCount(out, us / 1000);
  // The remainder is below 1000 and is written digit by digit to keep its leading zeros: 2007 µs
  // has part 7 and gives "2.007".
  const auto part = static_cast<unsigned>(us % 1000);
  out += '.';
  out += static_cast<char>('0' + part / 100);
  out += static_cast<char>('0' + part / 10 % 10);
  out += static_cast<char>('0' + part % 10);
}

// An absent interval becomes a JSON null, which keeps it apart from a real interval of 0.000.
void AppendOptionalMs(std::string& out, const std::optional<std::uint64_t>& us) {
  if (us) {
    AppendMs(out, *us);
  } else {
    out += "null";
  }
}

// The index counts from 0 while "record" counts from 1, so index 0 is record 1. The CSV row is a
// number of its own and comes from CsvRowOf.
void AppendMoment(std::string& out, const Moment& m) {
  out += "{\"record\": ";
  AppendCount(out, m.index + 1);
  out += ", \"csv_row\": ";
  AppendCount(out, CsvRowOf(m.index));
  out += ", \"clock\": ";
  out += JsonText(m.clock);
  out += ", \"elapsed_s\": ";
  // As "%.6f" prints it.
  char text[64];
  // Appends straight from the buffer without a temporary string, and the decimal point does not
  // depend on the locale as it does with snprintf.
  out.append(text, std::to_chars(text, text + sizeof text, m.time_s, std::chars_format::fixed, 6).ptr);
  out += '}';
}

void AppendLong(std::string& out, const LongInterval& l) {
  // The inner += returns out itself, so the key is in place before the called function appends the
  // value behind it.
  AppendMoment(out += "{\"from\": ", l.from);
  AppendMoment(out += ", \"to\": ", l.to);
  AppendMs(out += ", \"interval_ms\": ", l.interval_us);
  out += '}';
}

}  // namespace

// The first condition that holds decides, from the gravest to the mildest. A run with both gaps
// and late answers is reported by its gaps alone, so moving a line changes the verdict of such
// runs.
std::string VerdictLine(const RunInfo& info, const Summary& s) {
  const std::uint64_t log_bytes = info.raw_bytes + info.bin_bytes;
  std::uint64_t findings = 0;
  for (const IssueTally& t : s.issues) findings += t.count;
  // Unreadable bytes come first because the later counts cover only what could be read. The
  // comparison is strict, so a share equal to the limit passes, and two empty logs skip the
  // division.
  if (log_bytes > 0 && 100.0 * static_cast<double>(s.finding_bytes) / static_cast<double>(log_bytes) >
                           kIntegritySharePercentMax) {
    return "ログの " + Percent(s.finding_bytes, log_bytes) + " % が記録として読めません (" +
           Plain(kIntegritySharePercentMax) + " % 超)．数字は残りの部分だけのものです．";
  }
  // A verdict supplied with the run outranks the counts below, but not a log that is largely
  // unreadable.
  if (!info.expected_verdict.empty()) return info.expected_verdict;
  if (s.unanswered > 0) {
    // With 3 of 1000 commands unanswered the share reads 0.3. The longest run is added only from 2
    // on, since a run of 1 says nothing more.
    return "応答のないコマンドが " + Count(s.unanswered) + " 件 (" + Percent(s.unanswered, s.commands) +
           " %) あります．" + (s.longest_run > 1 ? "最長 " + Count(s.longest_run) + " 件続きます．" : "");
  }
  if (s.gaps > 0) return "送信の途切れが " + Count(s.gaps) + " 回あります．";
  if (s.late_answers > 0) return "遅れて届いた応答が " + Count(s.late_answers) + " 件あります．";
  if (s.late_ticks > 0) return "遅れた周期が " + Count(s.late_ticks) + " 回あります．";
  if (s.skipped_deadlines > 0) return "スキップした周期が " + Count(s.skipped_deadlines) + " あります．";
  if (findings > 0) return "ログに整合性の問題が " + Count(findings) + " 件あります．";
  if (info.exchange_findings > 0) return "交換ログに整合性の問題が " + Count(info.exchange_findings) + " 件あります．";
  // ReportPage compares the verdict with this exact text to choose its colour, so both places must
  // change together.
  return "問題はありません．";
}

// Writes the members in a fixed order through put, which is called several times when the text is
// long or a callback writes a part. The pieces form valid JSON only when joined in the order of
// the calls. Without lists the long lists are left out altogether, keys included, while their
// counts remain.
void WriteSummaryJson(const RunInfo& info, const Summary& s, const JsonPut& put, bool lists) {
  std::string j = "{\n";
  // The value must already be JSON, so text is quoted by the caller. Each field ends in a comma,
  // which is why the last member of the object is written without this helper.
  auto field = [&](const char* name, const std::string& value) {
    j += "  \"" + std::string(name) + "\": " + value + ",\n";
  };
  // The lists may be as long as the log: written on in pieces.
  auto flush = [&] {
    // Clearing after put is what keeps a piece from being written twice. Below the threshold the
    // text simply stays in j for a later call.
    if (j.size() >= kJsonPiece) {
      put(j);
      j.clear();
    }
  };
  // ForEach walks the entries one at a time and the flush follows each, so the text held here
  // stays near kJsonPiece however long the list is. An empty list still writes its key with "[]".
  auto list = [&](const char* name, const auto& entries, const auto& element) {
    if (!lists) return;
    j += "  \"" + std::string(name) + "\": [";
    bool first = true;
    entries.ForEach([&](const auto& entry) {
      if (!first) j += ",\n    ";
      first = false;
      element(j, entry);
      flush();
    });
    j += "],\n";
  };
  field("raw_file", JsonText(info.raw_path));
  field("bin_file", JsonText(info.bin_path));
  field("raw_bytes", Count(info.raw_bytes));
  field("bin_bytes", Count(info.bin_bytes));
  field("header", JsonText(info.header));
  field("start", JsonText(info.start));
  field("still_open", info.still_open ? "true" : "false");
  field("verdict", JsonText(VerdictLine(info, s)));
  // The callback writes to put directly, past j. What j holds, the key included, must therefore go
  // out first, and j must be empty afterwards, or the text would come out of order or twice.
  if (lists && info.expected_json) {
    j += "  \"expected_answers\": ";
    put(j);
    j.clear();
    info.expected_json(put);
    j += ",\n";
  }
  j += "  \"response_times\": ";
  // The same handover as above. The lists flag is passed on so that the callback can leave out its
  // own long lists as well.
  if (info.response_json) {
    put(j);
    j.clear();
    info.response_json(put, lists);
    j += ",\n";
  } else {
    // Without response times the key stays, as null, and a second key names what they need.
    j += "null,\n  \"response_times_need\": \"EXCName\",\n";
  }
  field("connections", Count(s.connections));
  field("length_s", Number(s.length_s, "%.6f"));
  field("commands", Count(s.commands));
  field("bytes_received", Count(s.bytes_received));
  field("intervals", Count(s.intervals));
  if (s.step_ms) field("step_ms", Number(*s.step_ms, "%g"));
  field("period_ms", Number(s.period_ms));
  // Tells a reader whether period_ms is the configured step or was derived from the intervals, as
  // step_ms is absent in the second case.
  field("period_is", JsonText(s.step_ms ? "step" : "median_interval"));
  // Every value lies in [v, v + step) of the one counted: exact at 1 µs, the log's own unit.
  field("interval_resolution_us", Count(s.interval_step_us));
  // A value counted in steps of n µs is off by at most n - 1: a step of 1 gives "0.000", a step of
  // 10 gives "0.009".
  field("quantile_error_bound_ms", Ms(s.interval_step_us - 1));
  field("quantile_rank", JsonText("floor(q * (n - 1)) of the sorted intervals, 0-based"));
  for (std::size_t q = 0; q < 5; ++q) {
    field(("interval_" + std::string(kQuantileNames[q]) + "_ms").c_str(), Number(s.interval_ms[q]));
  }
  for (std::size_t q = 0; q < 5; ++q) {
    field(("deviation_" + std::string(kQuantileNames[q]) + "_ms").c_str(), Number(s.deviation_ms[q]));
  }
  field("mean_interval_ms", Number(s.mean_ms, "%.6f"));
  field("late_tick_periods", Plain(kLateTickPeriods));
  field("late_ticks", Count(s.late_ticks));
  list("late_tick_list", s.late_list, AppendLong);
  field("gap_periods", Plain(kGapPeriods));
  field("gaps", Count(s.gaps));
  list("gap_list", s.gap_list, AppendLong);
  field("skipped_deadlines", Count(s.skipped_deadlines));
  field("answer_windows", Count(s.answer_windows));
  field("empty_answers", Count(s.empty));
  field("unanswered", Count(s.unanswered));
  field("unanswered_percent", Percent(s.unanswered, s.commands));
  field("unanswered_in_runs", Count(s.unanswered_in_runs));
  field("unanswered_runs", Count(s.unanswered_runs));
  field("empty_longest_run", Count(s.longest_run));
  list("unanswered_run_list", s.run_list, [](std::string& out, const UnansweredRun& r) {
    AppendMoment(out += "{\"first\": ", r.first);
    AppendMoment(out += ", \"last\": ", r.last);
    AppendCount(out += ", \"length\": ", r.length);
    out += ", \"commands\": " + JsonText(r.commands_hex) + "}";
  });
  field("late_answers", Count(s.late_answers));
  list("late_answer_list", s.late_answer_list, [](std::string& out, const LateAnswer& a) {
    AppendMoment(out += "{\"command\": ", a.command);
    AppendOptionalMs(out += ", \"interval_ms\": ", a.interval_us);
    AppendOptionalMs(out += ", \"next_interval_ms\": ", a.next_interval_us);
    out += std::string(", \"late_tick\": ") + (a.late_tick ? "true" : "false") + "}";
  });
  field("usual_answer", JsonString(Hex(s.usual_answer)));
  field("answers", JsonList(s.top_answers, ", ", [](const AnswerCount& a) {
          return "{\"count\": " + Count(a.count) + ", \"bytes\": " + Count(a.size) +
                 ", \"hex\": " + JsonString(Hex(a.preview)) + ", \"text\": " +
                 JsonString(Printable(a.preview)) + "}";
        }));
  field("other_answers", Count(s.other_answers));
  field("answer_counts_exact", s.answers_exact ? "true" : "false");
  field("command_lines_complete", s.lines_complete ? "true" : "false");
  // Built in one go and not flushed per entry, so its size in memory grows with the number of
  // command lines.
  if (lists) field("command_lines", JsonList(s.lines, ",\n    ", [](const CommandLine& l) {
          return "{\"line\": " + Count(l.line) + ", \"command\": " + JsonText(l.hex) +
                 ", \"sent\": " + Count(l.sent) + ", \"unanswered\": " + Count(l.unanswered) +
                 ", \"late_answers\": " + Count(l.late) + "}";
  }));
  j += "  \"integrity\": {";
  for (std::size_t k = 0; k < kIssueKinds; ++k) {
    const IssueTally& tally = s.issues[k];
    j += std::string(k > 0 ? ", " : "") + "\"" + kIssueNames[k] + "\": {\"count\": " +
         Count(tally.count) + ", \"bytes\": " + Count(tally.bytes) + ", \"at\": [";
    // Reads the complete set of places, of which tally.at holds those the page shows. This array
    // is written whatever the lists flag says.
    SpillReader at(tally.all);
    for (std::uint64_t i = 0; i < tally.count; ++i) {
      // Each finding is stored as two 64-bit numbers, offset then length. Reading them into named
      // values fixes that order; inside the + expression below, the order of the two calls would
      // be open.
      const auto offset = at.Get<std::uint64_t>();
      const auto bytes = at.Get<std::uint64_t>();
      j += std::string(i > 0 ? "," : "") + "{\"offset\": " + Count(offset) + ", \"bytes\": " +
           Count(bytes) + "}";
      flush();
    }
    j += "]}";
  }
  j += "},\n";
  field("finding_bytes", Count(s.finding_bytes));
  field("finding_share_percent_max", Plain(kIntegritySharePercentMax));
  field("series_exact", s.series_exact ? "true" : "false");
  if (info.day_start_s) field("day_start_s", Number(*info.day_start_s, "%.0f"));
  // Each column becomes a bare array of start, low and high, not an object, so the reading script
  // depends on the positions.
  field("interval_series", JsonList(s.interval_series, ",", [](const EnvelopeColumn& c) {
          return "[" + Number(c.start_s, "%.6f") + "," + Number(c.low, "%.3f") + "," +
                 Number(c.high, "%.3f") + "]";
        }));
  field("share_width_s", Number(s.share_width_s, "%g"));
  field("share_series", JsonList(s.share_series, ",", [](const ShareColumn& c) {
          return "[" + Number(c.start_s, "%.6f") + "," + Count(c.commands) + "," +
                 Count(c.unanswered) + "," + Count(c.late) + "]";
        }));
  field("deviation_bar_us", Count(s.deviation_bar_us));
  field("deviation_below", Count(s.deviation_below));
  field("deviation_above", Count(s.deviation_above));
  // The first number goes through std::to_string and not Count, which would wrap a negative one.
  const std::string bars = JsonList(s.deviation_bars, ",", [](const auto& bar) {
    return "[" + std::to_string(bar.first) + "," + Count(bar.second) + "]";
  });
  // The last member, so it closes the object without a comma. A new member belongs before it.
  j += "  \"deviation_bars\": " + bars + "\n}\n";
  put(j);
}

// Joins the pieces into one string, so with lists set the whole text is in memory at once.
std::string SummaryJson(const RunInfo& info, const Summary& s, bool lists) {
  std::string json;
  WriteSummaryJson(info, s, [&](std::string_view piece) { json += piece; }, lists);
  return json;
}

namespace {

// The page's lists: a table of the first kListShownOnPage rows, then how many more.
class PageList {
 public:
  // Keeps references: the page string and the run info must outlive this object. Table appends to
  // that same string, so its output lands wherever the page has got to.
  PageList(std::string& page, const RunInfo& info) : p_(page), info_(info) {}
  // Gives four cells, matching the four heads of MomentHeads; a change to one needs the same in
  // the other. The CSV row becomes a link when the run has a CSV file to point at.
  std::string Row(const Moment& m) const {
    const std::string row = Count(CsvRowOf(m.index));
    const std::string link = info_.csv_link.empty()
                                 ? row
                                 : "<a href=\"" + Html(info_.csv_link) + "#row=" + row + "\">" + row + "</a>";
    return "<td>" + Html(m.clock) + "</td><td class=\"n\">" + Number(m.time_s, "%.3f") +
           "</td><td class=\"n\">" + Count(m.index + 1) + "</td><td class=\"n\">" + link + "</td>";
  }
  static std::string MomentHeads(const char* what) {
    const std::string w = what;
    return "<th>" + w + "時刻</th><th>" + w + "経過 [s]</th><th>" + w + "記録</th><th>" + w + "CSVの行</th>";
  }
  // The count is the full number of findings, while items may hold just the first of them. Title,
  // heads and the cells from row_of go in as HTML, so escaping is up to the caller.
  template <typename Items, typename RowOf>
  void Table(const char* id, const char* title, const std::string& heads, const Items& items,
             std::uint64_t count, RowOf row_of) {
    // An empty list leaves no heading and hence no anchor, which is why ReportPage links to a list
    // only when its count is above 0.
    if (count == 0) return;
    p_ += "<h2 id=\"" + std::string(id) + "\">" + title + " (" + Count(count) + ")</h2>\n<table><tr>" +
          heads + "</tr>\n";
    std::uint64_t shown = 0;
    for (const auto& item : items) {
      if (shown == kListShownOnPage) break;
      p_ += "<tr>" + row_of(item) + "</tr>\n";
      ++shown;
    }
    // Subtracts the rows really written: 250 findings with 100 rows shown leave 150. The wide
    // colspan covers the widest of the tables without counting their columns.
    if (count > shown) {
      p_ += "<tr><td colspan=\"20\">… ほか " + Count(count - shown) + " 件 (JSONにあります)</td></tr>\n";
    }
    p_ += "</table>\n";
  }

 private:
  std::string& p_;
  const RunInfo& info_;
};

}  // namespace

// Builds the page from top to bottom in one string: verdict and key figures, lists, details, then
// the scripts. The fragments for expected answers and response times arrive as finished HTML and
// are inserted as they are.
std::string ReportPage(const RunInfo& info, const Summary& s) {
  std::string p;
  // Both arguments are inserted as HTML, so text from the logs must pass through Html first.
  auto row = [&](const std::string& name, const std::string& value) {
    p += "<tr><th>" + name + "</th><td>" + value + "</td></tr>\n";
  };
  auto linked = [](const char* id, const std::string& text, std::uint64_t count) {
    return count == 0 ? text : "<a href=\"#" + std::string(id) + "\">" + text + "</a>";
  };
  // Already escaped, because row and Table insert it unchanged.
  const std::string late_rule = "間隔 &gt; " + Plain(kLateTickPeriods) + " × 周期";
  const std::string gap_rule = "間隔 &gt; " + Plain(kGapPeriods) + " × 周期";
  std::uint64_t findings = 0;
  for (const IssueTally& t : s.issues) findings += t.count;
  const std::uint64_t log_bytes = info.raw_bytes + info.bin_bytes;

  p += "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">\n<title>実行レポート ";
  p += Html(info.start) + "</title>\n<style>body{font-family:sans-serif;margin:1em 1.5em}"
       "table{border-collapse:collapse;margin:.5em 0}th,td{border:1px solid #bbb;padding:2px 8px;"
       "text-align:left;font-weight:normal}th{background:#eef}td.n{text-align:right}"
       "#verdict{border:2px solid #446;padding:.2em 1em;margin-bottom:1em}#verdict h1{margin:.2em 0}"
       "#verdict .word{font-size:1.3em;font-weight:bold;margin:.3em 0}#verdict .bad{color:#a00}"
       ".chart{position:relative;height:320px;width:100%;margin:1em 0}.warn{color:#a00}</style>\n"
       "</head><body>\n";
  const std::string verdict = VerdictLine(info, s);
  p += "<section id=\"verdict\"><h1>判定：実行レポート " + Html(info.start) + "</h1>\n<p class=\"word" +
       std::string(verdict == "問題はありません．" ? "" : " bad") + "\">" + verdict + "</p>\n<table>\n";
  row("送信したコマンド", Count(s.commands));
  row(linked("unanswered", "応答なし", s.unanswered),
      Count(s.unanswered) + " (" + Percent(s.unanswered, s.commands) + " %)，うち連続 " +
          Count(s.unanswered_in_runs) + " (最長 " + Count(s.longest_run) + ")");
  row(linked("late-answers", "遅れて届いた応答", s.late_answers), Count(s.late_answers));
  p += info.expected_row;
  p += info.response_row;
  row(linked("late-ticks", "遅れた周期 (" + late_rule + ")", s.late_ticks), Count(s.late_ticks));
  row(linked("gaps", "途切れ (" + gap_rule + ")", s.gaps), Count(s.gaps));
  row("スキップした周期 (n 周期の間隔で n − 1)", Count(s.skipped_deadlines));
  row(linked("integrity", "整合性の問題", findings),
      Count(findings) + " 件 (" + Count(s.finding_bytes) + " Byte，ログの " +
          Percent(s.finding_bytes, log_bytes) + " %)");
  p += "</table>\n" + info.response_warning;
  if (info.still_open) p += "<p class=\"warn\">接続中のログです：読み始めた時点の大きさまでを集計しました．</p>\n";
  p += "</section>\n";

  PageList lists(p, info);
  // First() supplies the rows and unanswered_runs the total, so the table can say how many runs it
  // leaves out.
  lists.Table("unanswered", "応答のない連続",
              PageList::MomentHeads("始まりの") + PageList::MomentHeads("終わりの") +
                  "<th>件数</th><th>コマンド</th>",
              s.run_list.First(), s.unanswered_runs, [&](const UnansweredRun& r) {
                return lists.Row(r.first) + lists.Row(r.last) + "<td class=\"n\">" + Count(r.length) +
                       "</td><td><code>" + Html(r.commands_hex) + "</code></td>";
              });
  lists.Table("late-answers", "遅れて届いた応答 (次のコマンドのスタンプの後)",
              PageList::MomentHeads("") + "<th>次までの間隔 [ms]</th><th>遅れた周期</th>",
              s.late_answer_list.First(), s.late_answers, [&](const LateAnswer& a) {
                // No following interval leaves the cell empty, where the JSON has null.
                return lists.Row(a.command) + "<td class=\"n\">" +
                       (a.next_interval_us ? Ms(*a.next_interval_us) : "") + "</td><td>" +
                       (a.late_tick ? "あり" : "なし") + "</td>";
              });
  // The temporary title string lives until the call ends, which is long enough as Table does not
  // keep the pointer.
  lists.Table("late-ticks", ("遅れた周期 (" + late_rule + ")").c_str(),
              PageList::MomentHeads("") + "<th>間隔 [ms]</th><th>遅れ [ms]</th>", s.late_list.First(),
              s.late_ticks, [&](const LongInterval& l) {
                // The row shows the later of the two commands, the one that came late. The delay
                // is measured against the period: 12500 µs at a period of 10 ms gives 2.500.
                return lists.Row(l.to) + "<td class=\"n\">" + Ms(l.interval_us) + "</td><td class=\"n\">" +
                       Number(static_cast<double>(l.interval_us) / 1000.0 - s.period_ms) + "</td>";
              });
  lists.Table("gaps", ("途切れ (" + gap_rule + ")").c_str(),
              PageList::MomentHeads("前の") + PageList::MomentHeads("後の") + "<th>間隔 [ms]</th>",
              s.gap_list.First(), s.gaps, [&](const LongInterval& l) {
                return lists.Row(l.from) + lists.Row(l.to) + "<td class=\"n\">" + Ms(l.interval_us) + "</td>";
              });
  lists.Table("lines", "コマンドごと (最初に現れた順)",
              "<th>行</th><th>コマンド</th><th>送信</th><th>応答なし</th><th>遅れて届いた応答</th>",
              s.lines, s.lines.size(), [&](const CommandLine& l) {
                return "<td class=\"n\">" + Count(l.line) + "</td><td><code>" + Html(l.hex) +
                       "</code></td><td class=\"n\">" + Count(l.sent) + "</td><td class=\"n\">" +
                       Count(l.unanswered) + "</td><td class=\"n\">" + Count(l.late) + "</td>";
              });

  p += info.expected_section;
  p += info.response_section;
  p += "<h2>概要</h2>\n<table>\n";
  row("RAWログ", Html(info.raw_path) + " (" + Count(info.raw_bytes) + " Byte)");
  row("BINログ", Html(info.bin_path) + " (" + Count(info.bin_bytes) + " Byte)");
  row("見出し行", Html(info.header));
  row("接続開始", Html(info.start));
  row("接続時間", Number(s.length_s) + " s");
  if (s.connections > 1) row("接続の数", Count(s.connections));
  row("受信したバイト", Count(s.bytes_received) + " Byte");
  if (s.step_ms) row("Step", Number(*s.step_ms, "%g") + " ms");
  row(s.step_ms ? "周期 (Step)" : "周期 (間隔の中央値)", Number(s.period_ms) + " ms");
  row("平均間隔", Number(s.mean_ms) + " ms");
  p += "</table>\n<table><tr><th></th>";
  for (const char* q : kQuantileTexts) p += "<th>" + std::string(q) + "</th>";
  p += "</tr>\n<tr><th>間隔 [ms]</th>";
  for (const double v : s.interval_ms) p += "<td class=\"n\">" + Number(v) + "</td>";
  p += "</tr>\n<tr><th>周期からのずれ [ms]</th>";
  for (const double v : s.deviation_ms) p += "<td class=\"n\">" + Number(v) + "</td>";
  p += "</tr>\n</table>\n";
  // Appears only when intervals were counted more coarsely than in single microseconds, with the
  // same error bound as the JSON.
  if (s.interval_step_us > 1) {
    p += "<p class=\"warn\">間隔の種類が多いため " + Count(s.interval_step_us) +
         " µs 刻みで数えました：分位点の誤差は " + Ms(s.interval_step_us - 1) + " ms 以内です．</p>\n";
  }
  p += "<h2>タイミング</h2>\n<div class=\"chart\"><canvas id=\"intervals\"></canvas></div>\n"
       "<div class=\"chart\"><canvas id=\"deviations\"></canvas></div>\n";
  p += "<h2>応答</h2>\n<div class=\"chart\"><canvas id=\"answers\"></canvas></div>\n<table>\n";
  row("応答の窓", Count(s.answer_windows));
  row("空の窓", Count(s.empty));
  p += "</table>\n<table><tr><th>回数</th><th>Byte</th><th>16進</th><th>文字</th></tr>\n";
  for (const AnswerCount& a : s.top_answers) {
    // When the counts are not exact, the sign marks the number as a lower bound.
    p += "<tr><td class=\"n\">" + std::string(s.answers_exact ? "" : "≥") + Count(a.count) +
         "</td><td class=\"n\">" + Count(a.size) + "</td><td><code>" + Hex(a.preview) +
         (a.size > a.preview.size() ? " …" : "") + "</code></td><td><code>" +
         Html(Printable(a.preview)) + "</code></td></tr>\n";
  }
  p += "<tr><td class=\"n\">" + Count(s.other_answers) + "</td><td colspan=\"3\">その他</td></tr>\n</table>\n";
  p += "<h2 id=\"integrity\">整合性</h2>\n<table><tr><th>内容</th><th>件数</th><th>オフセット (長さ)</th></tr>\n";
  for (std::size_t k = 0; k < kIssueKinds; ++k) {
    if (s.issues[k].count == 0) continue;
    std::string at;
    // A finding without a length shows its offset alone. The line after the loop adds how many
    // places are not listed here.
    for (const auto& [offset, bytes] : s.issues[k].at) {
      at += (at.empty() ? "" : ", ") + Count(offset) + (bytes > 0 ? " (" + Count(bytes) + " Byte)" : "");
    }
    if (s.issues[k].count > s.issues[k].at.size()) {
      at += " … ほか " + Count(s.issues[k].count - s.issues[k].at.size()) + " 件";
    }
    p += "<tr><td>" + std::string(kIssueTexts[k]) + "</td><td class=\"n\">" + Count(s.issues[k].count) +
         "</td><td>" + at + "</td></tr>\n";
  }
  if (findings == 0) p += "<tr><td colspan=\"3\">問題はありません．</td></tr>\n";
  p += "</table>\n<script>\n";
  // The order matters, as inline scripts run where they stand: the library first, then the data
  // block, which the browser does not execute, then the script that uses both. By then the
  // canvases above exist. Passing false keeps the long lists out of the page.
  p += ChartLibrary();
  p += "\n</script>\n<script id=\"data\" type=\"application/json\">\n" + SummaryJson(info, s, false) +
       "</script>\n<script>\n" + std::string(ChartScript()) + "</script>\n</body></html>\n";
  return p;
}

}  // namespace vor::report
