#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_source.h"
#include "pair_parser.h"
#include "sent_text.h"

namespace vor::report {

struct Seen {
  std::int64_t elapsed_us;
  std::string clock;
  std::string command;  // decoded bytes
  std::string answer;   // first bytes, or "-" without a stamp
  std::uint64_t answer_size;
};

bool operator==(const Seen& a, const Seen& b) {
  return a.elapsed_us == b.elapsed_us && a.clock == b.clock && a.command == b.command &&
         a.answer == b.answer && a.answer_size == b.answer_size;
}
inline bool operator==(const Issue& a, const Issue& b) {
  return a.kind == b.kind && a.offset == b.offset && a.bytes == b.bytes;
}
void PrintTo(const Seen& s, std::ostream* out) {
  *out << s.elapsed_us << " " << s.clock << " [" << s.command << "] [" << s.answer << "] " << s.answer_size;
}
void PrintTo(const Issue& i, std::ostream* out) {
  *out << "issue " << static_cast<int>(i.kind) << " at " << i.offset << " x" << i.bytes;
}

namespace {

class Recorder : public RunSink {
 public:
  void OnCommand(const Command& c) override {
    seen.push_back({c.elapsed_us, std::string(c.clock), DecodeSentText(c.text),
                    c.answer ? c.answer->Preview() : "-", c.answer ? c.answer->Size() : 0});
  }
  void OnIssue(const Issue& issue) override { issues.push_back(issue); }
  void OnStrayBytes(std::uint64_t bytes) override { stray += bytes; }
  std::vector<Seen> seen;
  std::vector<Issue> issues;
  std::uint64_t stray = 0;
};

struct PairCase {
  const char* name;
  std::string raw;
  std::string bin;
  std::vector<Seen> commands;
  std::vector<Issue> issues;
};

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

class PairingTest : public testing::TestWithParam<PairCase> {};

// Whole, and 1 to 7 bytes a read of each log: the same findings.
TEST_P(PairingTest, PairsRecordsWithStampsAndFindsTheAnswers) {
  const PairCase& c = GetParam();
  for (std::size_t piece = 0; piece <= 7; ++piece) {
    SCOPED_TRACE(piece == 0 ? std::string("whole") : std::to_string(piece) + " bytes a read");
    const std::size_t size = piece == 0 ? c.raw.size() + c.bin.size() + 1 : piece;
    MemorySource raw(c.raw, size);
    MemorySource bin(c.bin, size);
    Recorder recorder;
    PairFigures figures;
    ASSERT_EQ(ParseLogPair(raw, bin, recorder, figures), std::nullopt);
    EXPECT_EQ(recorder.seen, c.commands);
    EXPECT_EQ(recorder.issues, c.issues);
    EXPECT_EQ(figures.raw_bytes, c.raw.size());
    EXPECT_EQ(figures.bin_bytes, c.bin.size());
  }
}

using K = IssueKind;

INSTANTIATE_TEST_SUITE_P(
    Logs, PairingTest,
    testing::Values(
        // The worked example: a text ending in a digit before the next stamp.
        PairCase{"WorkedExample", "#\r\n2.003500,14:05:11,CMD,1 2 33.004120,14:05:12,CMD,\x01 \x02",
                 "2.003500,14:05:11,OK\r\r\n3.004120,14:05:12,",
                 {{2003500, "14:05:11", "123", "OK\r\n", 4}, {3004120, "14:05:12", B({1, 2}), "", 0}},
                 {}},
        // A device answering with what looks like a stamp, digits next to the real one.
        PairCase{"StampLikeAnswer",
                 "#\r\n2.000000,00:00:02,CMD,A3.000000,00:00:03,CMD,B",
                 "2.000000,00:00:02,1.000000,00:00:01,93.000000,00:00:03,9",
                 {{2000000, "00:00:02", "A", "1.000000,00:00:01,9", 19},
                  {3000000, "00:00:03", "B", "9", 1}},
                 {}},
        // The same digit ends the command and the answer: the shorter stamp keeps time going on.
        PairCase{"DigitOnBothSides", "#\r\n12.500000,00:00:12,CMD,113.000000,00:00:13,CMD,",
                 "12.500000,00:00:12,113.000000,00:00:13,",
                 {{12500000, "00:00:12", "1", "1", 1}, {13000000, "00:00:13", "", "", 0}},
                 {}},
        // Bytes before the first stamp, 00 0A FF in command and answer.
        PairCase{"BytesBeforeAndEveryByte",
                 "#\r\n0.010000,10:00:00,CMD,\xFF  \r\n",
                 std::string("hi0.010000,10:00:00,") + B({0, '\r', '\n', 0xFF}),
                 {{10000, "10:00:00", B({0xFF, 0, '\n'}), B({0, '\n', 0xFF}), 3}},
                 {{K::kBytesBeforeFirstStamp, 0, 2}}},
        // A kill: the RAW log's last record cut inside its stamp, the BIN log's too.
        PairCase{"CutLastRecords", "#\r\n1.000000,00:00:01,CMD,1 22.00000",
                 "1.000000,00:00:01,OK2.00",
                 {{1000000, "00:00:01", "12", "OK", 2}},
                 {{K::kCutRawRecord, 28, 7}, {K::kCutBinStamp, 20, 4}}},
        // A reconnection within the same second: a second header, elapsed time anew.
        PairCase{"SecondHeader", "#\r\n0.500000,09:00:00,CMD,A#\r\n0.010000,09:00:00,CMD,B",
                 "0.500000,09:00:00,x0.010000,09:00:00,y",
                 {{500000, "09:00:00", "A", "x", 1}, {10000, "09:00:00", "B", "y", 1}},
                 {{K::kSecondHeader, 26}}},
        // A reconnection before the first record, the header line longer than a record's start.
        PairCase{"SecondHeaderFirst",
                 "#COM3 9600bps 8N1 2027-01-04 09:00:00\r\n#COM3 9600bps 8N1 2027-01-04 09:00:00\r\n"
                 "0.500000,09:00:00,CMD,A",
                 "0.500000,09:00:00,x",
                 {{500000, "09:00:00", "A", "x", 1}},
                 {{K::kSecondHeader, 39}}},
        // The BIN log lost the middle stamp; the RAW log lost its last record.
        PairCase{"LostStampsAndRecords",
                 "#\r\n1.000000,00:00:01,CMD,A2.000000,00:00:02,CMD,B3.000000,00:00:03,CMD,C",
                 "1.000000,00:00:01,a3.000000,00:00:03,c4.000000,00:00:04,d",
                 {{1000000, "00:00:01", "A", "a", 1}, {2000000, "00:00:02", "B", "-", 0},
                  {3000000, "00:00:03", "C", "c", 1}},
                 {{K::kRawWithoutStamp, 26}, {K::kStampWithoutRaw, 38}}}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST(Pairing, RefusesWhatIsNoRawLog) {
  for (const std::string& raw : {std::string("no line end"), std::string("#\r\nhello,CMD,"),
                                std::string(70000, 'x')}) {
    MemorySource r(raw);
    MemorySource b("");
    Recorder recorder;
    PairFigures figures;
    EXPECT_NE(ParseLogPair(r, b, recorder, figures), std::nullopt) << raw.substr(0, 20);
  }
}

TEST(SentText, ReadsTheBytesBack) {
  EXPECT_EQ(DecodeSentText("1 2 3"), "123");
  EXPECT_EQ(DecodeSentText("\x01  \x02"), B({1, 0, 2}));
  EXPECT_EQ(DecodeSentText("A "), B({'A', 0}));
  EXPECT_EQ(DecodeSentText("A \r\n"), B({'A', '\n'}));
  EXPECT_EQ(DecodeSentText(""), "");
}

}  // namespace
}  // namespace vor::report
