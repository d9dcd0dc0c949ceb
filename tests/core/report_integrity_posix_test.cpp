// The whole log or a clear refusal: stretches that are no record are findings with their
// offset and length and reading goes on after them; a log that shrinks or is replaced while it
// is read is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "byte_source.h"
#include "files.h"
#include "pair_parser.h"
#include "report_output.h"
#include "run_figures.h"
#include "support/simulator_process.h"
#include "support/temp_folder.h"

namespace vor::report {
namespace {

std::string Stamp(int i) {
  char text[40];
  std::snprintf(text, sizeof text, "%d.%06d,10:00:%02d,", i / 100, i % 100 * 10000, i / 100 % 60);
  return text;
}

struct Pair {
  std::string raw = "#\r\n";
  std::string bin;
};

// commands records, with `inserted` put into the RAW log after record `at`.
Pair Commands(int commands, int at = -1, const std::string& inserted = "") {
  Pair p;
  for (int i = 1; i <= commands; ++i) {
    p.raw += Stamp(i) + "CMD,A";
    if (i == at) p.raw += inserted;
    p.bin += Stamp(i) + "OK";
  }
  return p;
}

struct IntegrityCase {
  const char* name;
  Pair logs;
  std::uint64_t commands;
  std::uint64_t unreadable_bytes;
  std::uint64_t unreadable_offset;
  const char* verdict;
};

class IntegrityTest : public testing::TestWithParam<IntegrityCase> {};

TEST_P(IntegrityTest, EveryByteIsReadAndWhatIsNoRecordIsAFinding) {
  const IntegrityCase& c = GetParam();
  MemorySource raw(c.logs.raw);
  MemorySource bin(c.logs.bin);
  RunFigures figures;
  PairFigures pair;
  ASSERT_EQ(ParseLogPair(raw, bin, figures, pair), std::nullopt);
  EXPECT_EQ(pair.raw_bytes, c.logs.raw.size());
  EXPECT_EQ(pair.bin_bytes, c.logs.bin.size());
  const Summary s = figures.Finish();
  EXPECT_EQ(s.commands, c.commands);
  const IssueTally& unreadable = s.issues[static_cast<std::size_t>(IssueKind::kUnreadableRaw)];
  EXPECT_EQ(unreadable.bytes, c.unreadable_bytes);
  if (c.unreadable_bytes > 0) {
    ASSERT_FALSE(unreadable.at.empty());
    EXPECT_EQ(unreadable.at.front().first, c.unreadable_offset);
  }
  RunInfo info;
  info.raw_bytes = pair.raw_bytes;
  info.bin_bytes = pair.bin_bytes;
  const std::string page = ReportPage(info, s);
  EXPECT_NE(page.find(c.verdict), std::string::npos) << page.substr(0, 3000);
}

const std::string kRecord = Stamp(1) + "CMD,A";  // every record of Commands() is this long
const std::size_t kAfter500 = 3 + 500 * kRecord.size();

INSTANTIATE_TEST_SUITE_P(
    Logs, IntegrityTest,
    testing::Values(
        IntegrityCase{"Clean", Commands(1000), 1000, 0, 0, "問題はありません．"},
        // 2 MiB of zeros in the middle: all 1000 commands, the zeros one finding.
        IntegrityCase{"ZerosInTheMiddle", Commands(1000, 500, std::string(2 << 20, '\0')), 1000,
                      2 << 20, kAfter500, "が記録として読めません (1 % 超)"},
        // An endless line (3 MiB without a record) in the middle.
        IntegrityCase{"EndlessLine", Commands(1000, 500, std::string(3 << 20, 'x')), 1000,
                      3 << 20, kAfter500, "が記録として読めません (1 % 超)"},
        // A little garbage: a finding, under the share that makes the verdict.
        IntegrityCase{"LittleGarbage", Commands(1000, 500, "xyz"), 1000, 3, kAfter500,
                      "ログに整合性の問題が 1 件あります．"}),
    [](const testing::TestParamInfo<IntegrityCase>& info) { return std::string(info.param.name); });

TEST(ReportInputFile, ALogThatShrinksOrIsReplacedWhileReadIsNoLongerTrusted) {
  test::TempFolder folder;
  const std::string path = folder.path() + "/RAW_20240301140509.csv";
  const auto write = [&](const std::string& p, std::size_t size) {
    std::ofstream(p, std::ios::binary) << std::string(size, 'x');
  };
  write(path, 100000);
  std::string reason;
  auto shrinking = InputFile::Open(path, reason);
  ASSERT_TRUE(shrinking) << reason;
  char buffer[4096];
  ASSERT_EQ(shrinking->Read(buffer, sizeof buffer), sizeof buffer);
  std::filesystem::resize_file(path, 1000);
  while (shrinking->Read(buffer, sizeof buffer) > 0) {
  }
  EXPECT_EQ(shrinking->Error(), kShrankText);
  EXPECT_EQ(shrinking->ChangedWhileRead(), kShrankText);

  write(path, 1000);
  auto replaced = InputFile::Open(path, reason);
  ASSERT_TRUE(replaced) << reason;
  while (replaced->Read(buffer, sizeof buffer) > 0) {
  }
  EXPECT_EQ(replaced->ChangedWhileRead(), std::nullopt);
  write(path + ".new", 1000);
  std::filesystem::rename(path + ".new", path);
  EXPECT_EQ(replaced->ChangedWhileRead(), kReplacedText);
}

}  // namespace
}  // namespace vor::report
