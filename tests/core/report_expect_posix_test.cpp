// The answers of generated log pairs judged against a command list's expectations: the counts,
// and each answer not met found at its record with the first byte that differs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "byte_source.h"
#include "expected_judgement.h"
#include "expected_output.h"
#include "pair_parser.h"
#include "support/generated_logs.h"
#include "support/simulator_process.h"
#include "tx/hex_list.h"
#include "tx/sent_bytes.h"

namespace vor::report {
namespace {

// Each case here is a command list plus the commands sent and the answers logged, from which a RAW
// and BIN log pair is built in memory. The pair goes through the real parser into the judgement,
// whose summary is rendered both as JSON and as page text. The table states by hand what must come
// out, so nothing expected is computed by the code under test. Record numbers tie it together: a
// record's place in the sent list fixes its clock text, elapsed time and CSV row.
struct Sent {
  std::vector<std::uint8_t> command;
  std::string answer;  // what the BIN log holds after the command's stamp
};

struct Counts {
  // A record without a matching list command counts only in not_checked: the case that sends 09
  // has five records, four checked and one not.
  std::uint64_t checked, met, wrong, missing, late, not_checked;
};

struct Miss {
  std::uint64_t record;
  std::size_t list_line;
  const char* verdict;
  std::optional<std::size_t> first_difference;
};

struct ExpectCase {
  const char* name;
  std::string list;
  std::vector<Sent> sent;
  Counts counts;
  std::vector<Miss> misses;
  std::uint64_t by_order = 0;
  std::uint64_t with_crc = 0;
};

std::vector<std::uint8_t> WithCrc(std::vector<std::uint8_t> bytes) {
  const std::uint16_t crc = CalcCrc16(bytes.data(), static_cast<int>(bytes.size()));
  // Low byte first, then high; swapped, the commands would no longer count under with_crc.
  bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  return bytes;
}

const std::vector<std::uint8_t> kA = {0x01, 0x41}, kB = {0x02, 0x42}, kC = {0x03, 0x43};
const std::string kList = "01,41\r\n#> 4F,4B\r\n02,42\r\n#> 06,*\r\n03,43\r\n#> 02,??,03\r\n";

// Must stay below kA to kList, since it copies them during initialization. In the late case,
// record 3 is empty and record 4 holds 02 71 03 followed by OK: the first part is the answer to
// record 3, so record 4 is still met and the counts are 5 checked, 4 met, 1 late.
const ExpectCase kCases[] = {
    {"every answer met, in list order with Loop", kList,
     {{kA, "OK"}, {kB, "\x06zz"}, {kC, "\x02q\x03"}, {kA, "OK"}, {kB, "\x06"}, {kC, std::string("\x02\0\x03", 3)}},
     {6, 6, 0, 0, 0, 0}, {}, 6},
    {"a wrong byte, its position", kList,
     {{kA, "OK"}, {kB, "\x06"}, {kC, "\x02q\x04"}, {kA, "OX"}},
     {4, 2, 2, 0, 0, 0}, {{3, 5, "wrong_bytes", 2}, {4, 1, "wrong_bytes", 1}}, 4},
    {"a missing answer and an answer too short", kList,
     {{kA, ""}, {kB, "\x06"}, {kC, "\x02"}},
     {3, 1, 1, 1, 0, 0}, {{1, 1, "missing", std::nullopt}, {3, 5, "wrong_bytes", 1}}, 3},
    {"a late answer told apart from a missing one", kList,
     {{kA, "OK"}, {kB, "\x06"}, {kC, ""}, {kA, "\x02q\x03OK"}, {kB, "\x06"}},
     {5, 4, 0, 0, 1, 0}, {{3, 5, "too_late", std::nullopt}}, 5},
    {"a late answer before a command that expects none; a lone answer one window late is missing",
     "01,41\r\n#> 4F,4B\r\n02,42\r\n#> -\r\n", {{kA, ""}, {kB, "OK"}, {kA, ""}, {kA, "OK"}, {kB, ""}},
     {5, 3, 0, 1, 1, 0}, {{1, 1, "too_late", std::nullopt}, {3, 1, "missing", std::nullopt}}, 4},
    {"records out of the list's order judged by their bytes", kList,
     {{kC, "\x02q\x03"}, {kA, "OK"}, {kA, "OK"}, {kB, "\x07"}, {{0x09}, "?"}},
     {4, 3, 1, 0, 0, 1}, {{4, 3, "wrong_bytes", 0}}, 2},
    {"the CRC the window appends", kList,
     {{WithCrc(kA), "OK"}, {WithCrc(kB), "\x06"}, {WithCrc(kC), "\x02"}},
     {3, 2, 1, 0, 0, 0}, {{3, 5, "wrong_bytes", 1}}, 3, 3},
    {"a default expectation, a line without one and no answer expected",
     "#> 4F,4B\r\n01,41\r\n02,42\r\n#> -\r\n03,43\r\n",
     {{kA, "OK"}, {kB, "x"}, {kC, "OK"}, {kA, "NO"}},
     {4, 2, 2, 0, 0, 0}, {{2, 3, "wrong_bytes", 0}, {4, 2, "wrong_bytes", 0}}, 4},
};

std::string StoredCommand(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (const char16_t c : FormatSentBytes(bytes.data(), bytes.size())) text.push_back(static_cast<char>(c));
  return text;
}

// A second apart, so that each record has a clock text of its own: a miss told at a later
// record must still say when its own command went out.
constexpr std::int64_t kFirstStampUs = 10000, kStampEveryUs = 1000000;

// Records count from 1, so record 3 is stamped 10000 + 2 * 1000000 = 2010000 µs. This must agree
// with the stepping of the stamp in Judged.
std::int64_t StampOf(std::uint64_t record) {
  return kFirstStampUs + static_cast<std::int64_t>(record - 1) * kStampEveryUs;
}

std::string Judged(const ExpectCase& c, std::string* section = nullptr) {
  std::string raw = "#\r\n", bin;
  std::int64_t at = kFirstStampUs;
  for (const Sent& s : c.sent) {
    raw += test::GeneratedStamp(at) + "CMD," + StoredCommand(s.command);
    bin += test::GeneratedStamp(at) + s.answer;
    at += kStampEveryUs;
  }
  const ExpectedListRead read = ReadExpectedList(c.list);
  EXPECT_TRUE(read.list) << RefusalText(read);
  // EXPECT_TRUE does not stop the function, so this return keeps the empty list from being
  // dereferenced below.
  if (!read.list) return {};
  MemorySource raw_source(raw), bin_source(bin);
  ExpectedJudgement judgement(*read.list);
  PairFigures pair;
  EXPECT_EQ(ParseLogPair(raw_source, bin_source, judgement, pair, kJudgedAnswerBytes), std::nullopt);
  const ExpectedSummary judged = judgement.Finish();
  ExpectedTexts texts = ExpectedAnswerTexts(judged, "list.txt", "");
  if (section) *section = texts.row + texts.section;
  std::string json;
  WriteExpectedJson(judged, "list.txt", [&](std::string_view piece) { json += piece; });
  return json;
}

TEST(ReportExpect, JudgesEachAnswerAndFindsEveryMissAtItsRecord) {
  for (const ExpectCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string page;
    const std::string json = Judged(c, &page);
    using test::JsonNumber;
    EXPECT_EQ(JsonNumber(json, "checked"), c.counts.checked) << json;
    EXPECT_EQ(JsonNumber(json, "met"), c.counts.met);
    EXPECT_EQ(JsonNumber(json, "wrong_bytes"), c.counts.wrong);
    EXPECT_EQ(JsonNumber(json, "missing"), c.counts.missing);
    EXPECT_EQ(JsonNumber(json, "too_late"), c.counts.late);
    EXPECT_EQ(JsonNumber(json, "not_checked"), c.counts.not_checked);
    EXPECT_EQ(JsonNumber(json, "by_list_order"), c.by_order);
    EXPECT_EQ(JsonNumber(json, "with_crc"), c.with_crc);
    // Carried from miss to miss, so the search only moves forward: misses must be listed in the
    // order in which the JSON gives them.
    std::size_t from = 0;
    for (const Miss& m : c.misses) {
      char elapsed[32];
      std::snprintf(elapsed, sizeof elapsed, "%.6f", static_cast<double>(StampOf(m.record)) / 1e6);
      const std::string entry = "{\"record\": " + std::to_string(m.record) + ", \"csv_row\": " +
                                std::to_string(m.record + 1) + ", \"clock\": \"" +
                                test::GeneratedClock(StampOf(m.record)) + "\", \"elapsed_s\": " + elapsed;
      from = json.find(entry, from);
      ASSERT_NE(from, std::string::npos) << entry << "\n" << json;
      // Cut at the entry's closing brace, so that a verdict or line number of a later entry cannot
      // satisfy the checks.
      const std::string rest = json.substr(from, json.find('}', from) - from);
      EXPECT_NE(rest.find("\"list_line\": " + std::to_string(m.list_line)), std::string::npos) << rest;
      EXPECT_NE(rest.find("\"verdict\": \"" + std::string(m.verdict) + "\""), std::string::npos) << rest;
      const std::string difference =
          m.first_difference ? std::to_string(*m.first_difference) : std::string("null");
      EXPECT_NE(rest.find("\"first_difference\": " + difference), std::string::npos) << rest;
    }
    // Catches misses the table does not name, which the searches above would pass over.
    EXPECT_EQ(JsonNumber(json, "not_met"), c.misses.size());
    const std::string row = "判定 " + std::to_string(c.counts.checked) + "，一致 " + std::to_string(c.counts.met);
    EXPECT_NE(page.find(row), std::string::npos) << page;
  }
}

TEST(ReportExpect, MarksTheFirstDifferingByteOnThePage) {
  std::string page;
  // Picked by position: the wrong-byte case must remain second in kCases. Its answer 02 71 04
  // differs at index 2, so only the third byte is marked on both sides.
  Judged(kCases[1], &page);
  EXPECT_NE(page.find("<code>02 ?? <mark>03</mark></code></td><td><code>02 71 <mark>04</mark></code>"),
            std::string::npos) << page;
  EXPECT_NE(page.find("<code>4F <mark>4B</mark></code></td><td><code>4F <mark>58</mark></code>"),
            std::string::npos) << page;
}

}  // namespace
}  // namespace vor::report
