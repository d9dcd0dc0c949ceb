// The report with the exchange log of generated runs: response times exact against the
// generator's own values, "within" judged from them, the latency timer's cluster told, and
// every exchange log that is not whole or not this connection's said so, with the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "byte_source.h"
#include "exchange_log.h"
#include "support/generated_exchange.h"
#include "support/run_program.h"
#include "support/simulator_process.h"
#include "support/temp_folder.h"

namespace vor::test {
namespace {

// The three names carry one stamp, and the tests lean on that: the program is given the RAW name
// alone and finds the other two logs by it. An EXC log stamped one second later is not picked up
// unless it is named with --exc.
constexpr const char* kRaw = "RAW_20240301140509.csv";
constexpr const char* kBin = "BIN_20240301140509.csv";
constexpr const char* kExc = "EXC_20240301140509.csv";

// What one run of the program left behind. A refused exchange log leaves json and page empty, and
// the refusal cases check for that.
struct Reported {
  std::string output;  // of the program, "exit status N" at its end unless 0
  std::string json, page, csv;
};

// Binary mode keeps the \r\n line ends and odd bytes as given, so offsets counted in the strings
// hold in the file. The stream is a temporary, closed at the end of the statement, so the bytes
// are written before the program starts.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The run's logs in a fresh folder, the exchange log as exc_name (none when empty), and the
// report on them.
Reported Report(const GeneratedRun& run, std::vector<std::string> args = {}, const std::string& exc_name = kExc,
                const std::string& list = "") {
  TempFolder folder;
  // Paths with the folder in front are for the test's own reads and writes; the program gets bare
  // names.
  const std::string at = folder.path() + "/";
  Put(at + kRaw, run.raw);
  Put(at + kBin, run.bin);
  if (!exc_name.empty()) Put(at + exc_name, run.exc);
  // Without a list the program gets no --expect, and nothing is judged against expected answers.
  if (!list.empty()) {
    Put(at + "list.cmd", list);
    args.insert(args.end(), {"--expect", "list.cmd"});
  }
  // These go before the caller's arguments. The bare name after -o is why a good run's output can
  // be compared with exactly "page.html\n", whatever the folder is called.
  args.insert(args.begin(), {kRaw, "--json", "s.json", "--csv", "s.csv", "-o", "page.html"});
  Reported r;
  r.output = RunProgramIn(folder.path(), VOR_REPORT, args);
  r.json = ReadFileBytes(at + "s.json");
  r.page = ReadFileBytes(at + "page.html");
  r.csv = ReadFileBytes(at + "s.csv");
  return r;
}

// The value at rank q of the sorted values, rounded down and never interpolated: of 3000 values
// p50 is index 1499 (0.5 * 2999 = 1499.5) and p99 index 2969. The vector is taken by value, so
// sorting leaves the caller's order alone. It must not be empty, since size() - 1 would wrap.
std::uint64_t AtRank(std::vector<std::uint64_t> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// The names are the middle of the JSON fields, as in first_byte_p99_ns. A q of 1.0 gives the last
// rank, the maximum.
constexpr std::pair<const char*, double> kQuantiles[] = {{"p50", 0.5}, {"p90", 0.9}, {"p99", 0.99}, {"max", 1.0}};

// The first-byte and last-byte times of the commands with an answer in the row, of one list
// index or of all (0).
std::vector<std::uint64_t> Times(const std::vector<ExchangeSent>& sent, bool last, std::uint32_t line = 0) {
  std::vector<std::uint64_t> out;
  for (const ExchangeSent& s : sent) {
    // Commands without a row in the exchange log, or without a first byte, have no response time
    // and must not shift the ranks.
    if (!s.row || !s.first_ns || (line != 0 && s.list_index != line)) continue;
    // An answer with no last time of its own counts its first byte's time as its last.
    out.push_back(last ? s.last_ns.value_or(*s.first_ns) : *s.first_ns);
  }
  return out;
}

// A field's value as the text stands in the JSON, so digits such as 7.000000 and the quotes of a
// string are kept. The first field of that name wins, the value ends at the next comma or brace,
// and a name that is not there gives an empty string.
std::string Field(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\"" + name + "\": ");
  if (at == std::string::npos) return {};
  // The 4 covers the two quotes, the colon and the space around the name.
  const std::size_t from = at + name.size() + 4;
  return json.substr(from, json.find_first_of(",}", from) - from);
}

TEST(ReportExchange, ResponseTimeQuantilesAreTheGeneratorsExactly) {
  // Three lines of a looping list, times spread over 4 ms by the nanosecond.
  const std::vector<ExchangeSent> sent = SpreadRun(3000, 3, 5'000'000, 4'000'000);
  const Reported r = Report(WriteExchangeRun(sent));
  // Equality also proves exit status 0, as any other status would be appended to the output.
  ASSERT_EQ(r.output, "page.html\n");
  EXPECT_EQ(JsonNumber(r.json, "resolution_ns"), 1);
  // A step of 1 ns means that no times were merged, which is what allows the exact comparisons
  // below.
  EXPECT_EQ(JsonNumber(r.json, "step_ns"), 1);
  EXPECT_EQ(JsonNumber(r.json, "joined"), 3000);
  EXPECT_EQ(JsonNumber(r.json, "answered"), 3000);
  for (const bool last : {false, true}) {
    const std::string kind = last ? "last_byte_" : "first_byte_";
    for (const auto& [name, q] : kQuantiles) {
      const std::uint64_t truth = AtRank(Times(sent, last), q);
      EXPECT_EQ(JsonNumber(r.json, kind + name + "_ns"), truth) << kind << name;
      // In ms with the nanosecond's digits.
      char ms[32];
      // The fraction is padded to six digits, so 5000042 ns must read 5.000042. Comparing text
      // rather than numbers catches a rounded or shortened value.
      std::snprintf(ms, sizeof ms, "%llu.%06llu", static_cast<unsigned long long>(truth / 1000000),
                    static_cast<unsigned long long>(truth % 1000000));
      EXPECT_EQ(Field(r.json, kind + name + "_ms"), ms);
    }
  }
  // Per line: 1000 values each, within the 1024 counted exactly.
  const std::size_t lines = r.json.find("\"lines\": [");
  ASSERT_NE(lines, std::string::npos);
  for (std::uint32_t line = 1; line <= 3; ++line) {
    // The comma after the number keeps index 1 from matching 10 and above.
    const std::size_t entry = r.json.find("{\"list_index\": " + std::to_string(line) + ",", lines);
    ASSERT_NE(entry, std::string::npos) << line;
    // The overall figures use the same field names, so the text is cut to begin at this line's
    // entry before it is searched.
    const std::string rest = r.json.substr(entry);
    EXPECT_EQ(JsonNumber(rest, "step_ns"), 1);
    EXPECT_EQ(JsonNumber(rest, "first_byte_p99_ns"), AtRank(Times(sent, false, line), 0.99));
    // The per-line truth comes from the same generated commands, narrowed to one list index.
    EXPECT_EQ(JsonNumber(rest, "last_byte_max_ns"), AtRank(Times(sent, true, line), 1.0));
  }
  // The histogram holds every answer once, for both kinds.
  const std::string bars = r.json.substr(r.json.find("\"bars\": [[") + 9);
  // Answers outside the bars are counted in the below and above fields; without them the sums
  // could fall short of 3000.
  std::uint64_t firsts = *JsonNumber(r.json, "first_byte_below") + *JsonNumber(r.json, "first_byte_above");
  std::uint64_t lasts = *JsonNumber(r.json, "last_byte_below") + *JsonNumber(r.json, "last_byte_above");
  for (std::size_t at = 0; bars[at] == '['; at = bars.find('[', at + 1)) {
    long long lower = 0;
    unsigned long long f = 0, l = 0;
    ASSERT_EQ(std::sscanf(bars.c_str() + at, "[%lld,%llu,%llu]", &lower, &f, &l), 3);
    firsts += f;
    lasts += l;
    // A triple with no comma after it is the last one. Searching on for another bracket would run
    // into whatever follows the array.
    if (bars[bars.find(']', at) + 1] != ',') break;
  }
  EXPECT_EQ(firsts, 3000u);
  EXPECT_EQ(lasts, 3000u);
  // The verdict block's line, and the CSV's times by command.
  EXPECT_NE(r.page.find("最初のバイト p50 " + Field(r.json, "first_byte_p50_ms") + " ms，p99 " +
                        Field(r.json, "first_byte_p99_ms") + " ms，最大 " + Field(r.json, "first_byte_max_ms") +
                        " ms (3000 件)"), std::string::npos);
  // The text must stand before the first closing section tag, so inside the first block. If it is
  // missing, find gives npos, the largest value, and the check fails as well.
  EXPECT_LT(r.page.find("応答時間"), r.page.find("</section>"));
  EXPECT_NE(r.csv.find(",first_byte_ms,last_byte_ms\r\n"), std::string::npos);
  char row[64];
  // The leading comma and the line end pin both times to the last two columns of a row.
  std::snprintf(row, sizeof row, ",%llu.%06llu,%llu.%06llu\r\n",
                static_cast<unsigned long long>(*sent[0].first_ns / 1000000),
                static_cast<unsigned long long>(*sent[0].first_ns % 1000000),
                static_cast<unsigned long long>(*sent[0].last_ns / 1000000),
                static_cast<unsigned long long>(*sent[0].last_ns % 1000000));
  EXPECT_NE(r.csv.find(row), std::string::npos) << r.csv.substr(0, 400);
}

// All 5000 commands share one list index, more than the 1024 values a line counts exactly, so its
// quantiles come in steps wider than 1 ns.
TEST(ReportExchange, ALineWithMoreDistinctTimesThanItCountsSaysItsStep) {
  const std::vector<ExchangeSent> sent = SpreadRun(5000, 1, 5'000'000, 4'000'000);
  const Reported r = Report(WriteExchangeRun(sent));
  const std::string line = r.json.substr(r.json.find("{\"list_index\": 1,"));
  const auto step = JsonNumber(line, "step_ns");
  ASSERT_TRUE(step);
  EXPECT_GT(*step, 1);
  const double truth = static_cast<double>(AtRank(Times(sent, false), 0.5));
  const double counted = *JsonNumber(line, "first_byte_p50_ns");
  // The reported value may lie below the truth by less than one step, and never above it. With a
  // step of 4 and a truth of 10, only 7 to 10 would pass.
  EXPECT_LE(counted, truth);
  EXPECT_GT(counted + *step, truth);
  // Overall the run's 5000 values are counted exactly.
  EXPECT_EQ(JsonNumber(r.json, "first_byte_p50_ns"), truth);
}

TEST(ReportExchange, WithinIsJudgedFromTheFirstBytesTime) {
  // Line 1 expects OK within 5 ms: at 3 ms met, at 7 ms too late, without a row met on its
  // bytes alone; line 2 has no limit.
  std::vector<ExchangeSent> sent = {
      {10000, "OK", 1, 20000, 3'000'000, 3'100'000},
      {20000, "OK", 2, 20000, 9'000'000, 9'100'000},
      {30000, "OK", 1, 20000, 7'000'000, 7'100'000},
      {40000, "OK", 2, 20000, 2'000'000, 2'100'000},
      {50000, "OK", 1, 20000, 1'000'000, 1'100'000, false},
      {60000, "OK", 2, 20000, 1'000'000, 1'100'000},
  };
  // The #> line after a command gives its expected answer; 4F,4B is OK. Command 01 is list index 1
  // with the 5 ms limit, command 02 is index 2 without one.
  const std::string list = "01\r\n#> 4F,4B within 5\r\n02\r\n#> 4F,4B\r\n";
  const Reported r = Report(WriteExchangeRun(sent), {}, kExc, list);
  ASSERT_EQ(r.output, "page.html\n");
  EXPECT_EQ(JsonNumber(r.json, "checked"), 6) << r.json;
  // Met are record 1 (3 ms), the three of index 2, even the one at 9 ms, and record 5, whose bytes
  // match though it has no row. Only record 3, at 7 ms, is too late.
  EXPECT_EQ(JsonNumber(r.json, "met"), 5);
  EXPECT_EQ(JsonNumber(r.json, "too_late"), 1);
  // Record 5 has a limit but no time to hold against it. It is counted here as well as under met.
  EXPECT_EQ(JsonNumber(r.json, "within_not_timed"), 1);
  EXPECT_EQ(Field(r.json, "within_timed_by"), "\"exchange_log\"");
  const std::size_t miss = r.json.find("{\"record\": 3, ");
  ASSERT_NE(miss, std::string::npos) << r.json;
  // The entry is cut at its closing brace, so the checks below cannot be met by another record's
  // verdict or time.
  const std::string entry = r.json.substr(miss, r.json.find('}', miss) - miss);
  EXPECT_NE(entry.find("\"verdict\": \"too_late\""), std::string::npos) << entry;
  EXPECT_NE(entry.find("\"first_byte_ms\": 7.000000"), std::string::npos) << entry;
  EXPECT_NE(r.page.find("遅れ (最初のバイト 7.000000 ms)"), std::string::npos);
  // Per line by the list's lines: line 3 holds the command of list index 2.
  EXPECT_NE(r.page.find("<tr><td>3 行目</td><td class=\"n\">3</td>"), std::string::npos);

  // The same logs without the exchange log: "within" not judged, and the page says why.
  const Reported untimed = Report(WriteExchangeRun(sent), {}, "", list);
  EXPECT_EQ(JsonNumber(untimed.json, "too_late"), 0);
  // All three records of index 1 have a limit and none has a time now, so the one at 7 ms is no
  // longer reported as late.
  EXPECT_EQ(JsonNumber(untimed.json, "within_not_timed"), 3);
  EXPECT_NE(untimed.json.find("\"response_times\": null,\n  \"response_times_need\": \"EXCName\""), std::string::npos);
  EXPECT_NE(untimed.page.find("応答時間には EXCName (交換ログ) が必要です"), std::string::npos);
}

// A window led by the command before's late answer: the row's first byte is that answer's, so
// the command's own "within" cannot be told from it.
TEST(ReportExchange, AWindowLedByALateAnswerIsNotTimedByItsFirstByte) {
  // The first command gets nothing in its own window. The second window holds both answers, the
  // first byte at 1 ms belonging to the earlier command.
  const std::vector<ExchangeSent> sent = {
      {10000, "", 2, 20000, std::nullopt, std::nullopt},
      {20000, "OKOK", 1, 20000, 1'000'000, 8'000'000},
  };
  const std::string list = "01\r\n#> 4F,4B within 5\r\n02\r\n#> 4F,4B\r\n";
  const Reported r = Report(WriteExchangeRun(sent), {}, kExc, list);
  ASSERT_EQ(r.output, "page.html\n");
  // This is the first command: its answer came, but in the next window. Being late in this sense
  // needs no "within", as index 2 has none.
  EXPECT_EQ(JsonNumber(r.json, "too_late"), 1) << r.json;
  EXPECT_EQ(JsonNumber(r.json, "met"), 1);
  // The second command is met on its bytes. Its 1 ms looks well within 5 ms, yet it is counted as
  // not timed because that byte was not its own.
  EXPECT_EQ(JsonNumber(r.json, "within_not_timed"), 1);
}

TEST(ReportExchange, FirstBytesClusteredAtTheLatencyTimerAreWarnedOf) {
  const char* kWarning = "USB アダプターのレイテンシタイマー";
  // With a 16 ms timer, times around 15.2 and 16.4 ms count as a cluster, while those around 17.2
  // and 3 ms do not. A 1 ms timer gives no warning even when the answers sit right on it, nor does
  // a timer whose value is unknown.
  struct Case {
    const char* timer;
    std::uint64_t around_ns;
    bool cluster;
  } cases[] = {{"16", 16'400'000, true}, {"16", 15'200'000, true}, {"16", 3'000'000, false},
               {"16", 17'200'000, false}, {"1", 1'000'000, false}, {"unknown", 16'000'000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timer) + " ms, around " + std::to_string(c.around_ns));
    const Reported r = Report(WriteExchangeRun(SpreadRun(200, 2, c.around_ns, 200'000), c.timer));
    EXPECT_EQ(Field(r.json, "latency_cluster"), c.cluster ? "true" : "false");
    EXPECT_EQ(r.page.find(kWarning) != std::string::npos, c.cluster);
    if (c.cluster) {
      EXPECT_LT(r.page.find(kWarning), r.page.find("</section>"));
    }
  }
}

// One damaged exchange log and what the report must say of it. A null finding means the log is
// refused: then only the status is compared, and JSON and page must be empty. Otherwise count is
// the total over all kinds, offset is in bytes from the start of the log, and joined is how many
// of the four records got a row.
struct BadExchange {
  const char* name;
  std::string exc;       // the exchange log's bytes, in place of the run's
  const char* status;    // the program's output's end
  const char* finding;   // its kind in the JSON
  std::uint64_t count;
  std::uint64_t offset;  // of the first
  std::uint64_t joined;
};

// The RAW and BIN logs of every damage case come from these four commands. Keep this and kHeader
// above kAfterTwo: globals in one file are initialised in order of definition, and kAfterTwo is
// computed from both.
const std::vector<ExchangeSent> kFour = SpreadRun(4, 2, 2'000'000, 100'000);
const std::string kHeader = ExchangeHeaderLine();
// i counts from 0, the record number in the row from 1.
std::string RowOf(std::size_t i) { return ExchangeRowLine(i + 1, kFour[i]); }
// The rows from index from up to, but not including, to; Rows(0, 4) is the whole run.
std::string Rows(std::size_t from, std::size_t to) {
  std::string rows;
  for (std::size_t i = from; i < to; ++i) rows += RowOf(i);
  return rows;
}
std::string SentBeforeStamp() {
  // A copy is changed, so the other logs keep the true time and only this row disagrees with its
  // record.
  ExchangeSent early = kFour[1];
  early.elapsed_us -= 5000;  // the row says it left 5 ms before its record's stamp
  return ExchangeRowLine(2, early);
}
// The offset of the third row, where the damage starts in the cases that keep two good rows before
// it.
const std::size_t kAfterTwo = kHeader.size() + RowOf(0).size() + RowOf(1).size();

class ReportBadExchange : public testing::TestWithParam<BadExchange> {};

TEST_P(ReportBadExchange, SaysWhatIsWrongAndWhere) {
  const BadExchange& c = GetParam();
  GeneratedRun run = WriteExchangeRun(kFour);
  // Only the exchange log is replaced; the RAW and BIN logs stay whole, so each finding comes from
  // the exchange log.
  run.exc = c.exc;
  const Reported r = Report(run);
  ASSERT_TRUE(r.output.ends_with(c.status)) << r.output;
  if (c.finding == nullptr) {
    EXPECT_TRUE(r.json.empty());
    EXPECT_TRUE(r.page.empty());
    return;
  }
  EXPECT_EQ(JsonNumber(r.json, "joined"), c.joined) << r.json;
  // The first kind is part of the search text, so that this log's tallies are found and not
  // another object called integrity.
  const std::string kinds = r.json.substr(r.json.find("\"integrity\": {\"bad_row\""));
  std::uint64_t findings = 0;
  for (const char* kind : {"bad_row", "record_back", "cut_last_row", "sent_before_stamp", "row_without_record"}) {
    const std::string tally = kinds.substr(kinds.find(std::string("\"") + kind + "\": {"));
    const auto count = JsonNumber(tally, "count");
    ASSERT_TRUE(count) << kind;
    // The sum over all kinds is compared with the count below, so damage that is also reported
    // under a second kind fails the test.
    findings += static_cast<std::uint64_t>(*count);
    if (std::string(kind) != c.finding) continue;
    EXPECT_EQ(count, c.count) << kind;
    // An offset is compared only when there is a finding for it to point to.
    if (c.count > 0) {
      EXPECT_EQ(JsonNumber(tally, "offset"), c.offset) << tally.substr(0, 200);
    }
  }
  EXPECT_EQ(findings, c.count);
  if (c.count > 0) {
    EXPECT_NE(r.page.find("交換ログに整合性の問題が " + std::to_string(c.count) + " 件あります．"), std::string::npos);
    EXPECT_NE(r.page.find("id=\"exchange-integrity\""), std::string::npos);
  }
}

// Joined tells whether the damage cost a record its row. ShortRow, SentBeforeTheStamp and
// TruncatedLastLine spoil one of the four rows and leave 3. Garbage, RecordGoesBack and
// RowsBeyondTheRecords only add a line, so all 4 still join. A wrong header line is refused with
// status 2, whereas an empty log is accepted, with nothing joined and nothing found.
INSTANTIATE_TEST_SUITE_P(
    Logs, ReportBadExchange,
    testing::Values(
        BadExchange{"Whole", kHeader + Rows(0, 4), "page.html\n", "bad_row", 0, 0, 4},
        BadExchange{"BadHeader", "record,sent_ns\r\n" + Rows(0, 4),
                    "交換ログの見出し行 (record,list_index,sent_ns,first_byte_ns,last_byte_ns,answer_bytes,"
                    "counter_hz=…) で始まっていません\nexit status 2", nullptr, 0, 0, 0},
        BadExchange{"HeaderWithoutCounter", "record,list_index,sent_ns,first_byte_ns,last_byte_ns,answer_bytes\r\n" + Rows(0, 4),
                    "exit status 2", nullptr, 0, 0, 0},
        BadExchange{"ShortRow", kHeader + Rows(0, 2) + "3,1,30000\r\n" + Rows(3, 4), "page.html\n", "bad_row", 1,
                    kAfterTwo, 3},
        BadExchange{"Garbage", kHeader + Rows(0, 2) + std::string(1000, 'x') + "\r\n" + Rows(2, 4), "page.html\n",
                    "bad_row", 1, kAfterTwo, 4},
        BadExchange{"RecordGoesBack", kHeader + Rows(0, 2) + RowOf(0) + Rows(2, 4), "page.html\n", "record_back", 1,
                    kAfterTwo, 4},
        BadExchange{"SentBeforeTheStamp", kHeader + RowOf(0) + SentBeforeStamp() + Rows(2, 4), "page.html\n",
                    "sent_before_stamp", 1, kHeader.size() + RowOf(0).size(), 3},
        BadExchange{"TruncatedLastLine", kHeader + Rows(0, 3) + RowOf(3).substr(0, 9), "page.html\n",
                    "cut_last_row", 1, kAfterTwo + RowOf(2).size(), 3},
        BadExchange{"RowsBeyondTheRecords", kHeader + Rows(0, 4) + ExchangeRowLine(5, kFour[3]), "page.html\n",
                    "row_without_record", 1, kAfterTwo + RowOf(2).size() + RowOf(3).size(), 4},
        BadExchange{"Empty", "", "page.html\n", "bad_row", 0, 0, 0}),
    [](const testing::TestParamInfo<BadExchange>& info) { return std::string(info.param.name); });

TEST(ReportExchange, OnlyTheExchangeLogWithTheBinLogsStampIsTaken) {
  const GeneratedRun run = WriteExchangeRun(kFour);
  // Another connection's, a second later, is not this one's.
  const Reported other = Report(run, {}, "EXC_20240301140510.csv");
  ASSERT_EQ(other.output, "page.html\n");
  EXPECT_NE(other.json.find("\"response_times\": null"), std::string::npos);
  EXPECT_NE(other.page.find("応答時間には EXCName (交換ログ) が必要です"), std::string::npos);
  // Named by hand it is read.
  const Reported named = Report(run, {"--exc", "EXC_20240301140510.csv"}, "EXC_20240301140510.csv");
  ASSERT_EQ(named.output, "page.html\n");
  EXPECT_EQ(JsonNumber(named.json, "joined"), 4);
  // A log asked for by name must exist, or the program ends with status 2. One that was merely
  // looked for and not found only leaves the response times out, as above.
  const Reported missing = Report(run, {"--exc", "EXC_19990101000000.csv"});
  EXPECT_TRUE(missing.output.ends_with("exit status 2")) << missing.output;
}

// Each log is two runs end to end, and record numbers start again at 1 in the second. Rows must be
// matched by connection as well as by number to give 4 + 3 = 7 joined and no row left over.
TEST(ReportExchange, AReconnectionWithinTheSameSecondJoinsEachConnectionsRows) {
  GeneratedRun first = WriteExchangeRun(kFour);
  const GeneratedRun second = WriteExchangeRun(SpreadRun(3, 1, 4'000'000, 100'000));
  first.raw += second.raw;
  first.bin += second.bin;
  first.exc += second.exc;
  const Reported r = Report(first);
  ASSERT_EQ(r.output, "page.html\n");
  EXPECT_EQ(JsonNumber(r.json, "records"), 7);
  EXPECT_EQ(JsonNumber(r.json, "joined"), 7);
  EXPECT_NE(r.json.find("\"row_without_record\": {\"count\": 0"), std::string::npos);
}

// The rows and findings of an exchange log, read from pieces of `piece` bytes.
std::string ReadRows(const std::string& exc, std::size_t piece) {
  report::MemorySource source(exc, piece);
  std::string seen;
  // Findings go into the same string as the rows, so comparing two results also compares where
  // each finding came among the rows.
  report::ExchangeReader reader(source, [&](const report::ExchangeIssue& issue) {
    seen += "issue " + std::to_string(static_cast<int>(issue.kind)) + " at " + std::to_string(issue.offset) + " (" +
            std::to_string(issue.bytes) + ")\n";
  });
  // Start comes before the first Next and gives the reason if the log is refused, which is then
  // the whole result.
  const auto refused = reader.Start();
  if (refused) return *refused;
  report::ExchangeRow row;
  while (reader.Next(row)) {
    seen += std::to_string(row.connection) + ":" + std::to_string(row.record) + "," +
            std::to_string(row.list_index) + "," + std::to_string(row.sent_ns) + "," +
            std::to_string(row.first_byte_ns) + "," + std::to_string(row.last_byte_ns) + "," +
            std::to_string(row.answer_bytes) + " at " + std::to_string(row.offset) + "\n";
  }
  // The byte count at the end shows that the reader went through the whole log, bad rows included.
  return seen + "read " + std::to_string(reader.BytesRead());
}

TEST(ReportExchangeReader, NumbersOfEveryLengthReadWholeAndBytesThatAreNoDigitMakeNoRow) {
  const std::string digits = "9876543210123456789";
  // One number fills every field but the list index, which stays 7. For 987 the row is
  // 987,7,987,987,987,987.
  const auto row_of = [&](const std::string& n) { return n + ",7," + n + "," + n + "," + n + "," + n + "\r\n"; };
  for (std::size_t length = 1; length <= digits.size(); ++length) {
    const std::string n = digits.substr(0, length);
    const std::string v = std::to_string(std::stoull(n));
    const std::string want = "0:" + v + ",7," + v + "," + v + "," + v + "," + v + " at " +
                             std::to_string(kHeader.size()) + "\nread ";
    const std::string exc = kHeader + row_of(n);
    // Read whole, and in pieces of 3 bytes, where longer numbers are split between pieces and must
    // be put together again.
    for (const std::size_t piece : {std::string::npos, std::size_t{3}}) {
      EXPECT_EQ(ReadRows(exc, piece), want + std::to_string(exc.size())) << n;
    }
  }
  // 19 digits with leading zeros fit; 20 do not, whatever their value; nor a byte just below or
  // above the digits', nor one with its high bit set, within a field or at its end.
  EXPECT_NE(ReadRows(kHeader + row_of("0000000000000000012"), std::string::npos).find("0:12,7,12"), std::string::npos);
  // The first is only 12 in value, so it is the count of digits that is refused, not the size of
  // the number.
  std::vector<std::string> bad = {"00000000000000000012", "98765432101234567890"};
  for (const char c : {'/', ':', ' ', '\x80', '\xB0', '\xFF'}) {
    // The bad byte is the eighth of nine here, and the last of sixteen in the next line, right
    // before the comma.
    bad.push_back("1234567" + std::string(1, c) + "9");
    bad.push_back("123456789012345" + std::string(1, c));
  }
  for (const std::string& n : bad) {
    const std::string exc = kHeader + row_of(n);
    // Kind 0 is the bad row. It is one finding for the whole row, starting right after the header,
    // with a length that includes the line end.
    EXPECT_EQ(ReadRows(exc, std::string::npos), "issue 0 at " + std::to_string(kHeader.size()) + " (" +
                                                     std::to_string(exc.size() - kHeader.size()) + ")\nread " +
                                                     std::to_string(exc.size()))
        << n;
  }
}

TEST(ReportExchangeReader, ReadsTheSameFromAFewBytesAtATime) {
  // Rows, a second connection, garbage longer than any row, a short row and a cut last row.
  const std::string exc = kHeader + Rows(0, 3) + kHeader + Rows(0, 2) + std::string(700, 'z') + "\r\n" +
                          "1,,5\r\n" + RowOf(2) + RowOf(3).substr(0, 12);
  // The log read in one piece is the reference; the checks on it make sure that it really holds a
  // second connection, bad rows and a cut last row (kind 2).
  const std::string whole = ReadRows(exc, std::string::npos);
  EXPECT_NE(whole.find("1:2,"), std::string::npos) << whole;
  EXPECT_NE(whole.find("issue 0 at"), std::string::npos) << whole;
  EXPECT_NE(whole.find("issue 2 at"), std::string::npos) << whole;
  EXPECT_TRUE(whole.ends_with("read " + std::to_string(exc.size()))) << whole;
  // Each of these pieces is shorter than a row, so rows, headers and garbage all run across piece
  // borders; with 1 byte even \r and \n arrive apart.
  for (std::size_t piece = 1; piece <= 7; ++piece) EXPECT_EQ(ReadRows(exc, piece), whole) << piece;
}

}  // namespace
}  // namespace vor::test
