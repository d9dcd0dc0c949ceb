// The exchange log of a real connection: the test plays the device on the pseudo-terminal, reads
// each command and answers it (or not), and the rows must say what it did.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "core/connected_fixture.h"
#include "platform/monotonic_counter.h"

namespace vor::test {
namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;

struct ExchangeRow {
  long record = 0;
  std::string list_index;
  long long sent = 0;
  std::string first;
  std::string last;
  long long bytes = 0;
};

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, at)) parts.push_back(part);
  if (!text.empty() && text.back() == at) parts.emplace_back();
  return parts;
}

class ExchangeLogTest : public ConnectedAtFixedClock {
 protected:
  void SetUp() override {
    ConnectedAtFixedClock::SetUp();
    ChangeSettings(dlg, [](Settings& s) { s.excName = u"EXC_"; });
  }

  std::string Log(const char* prefix) const {
    return ReadFileBytes(logs.path() + "/" + prefix + "20240301140509.csv");
  }

  // The header, then the rows; every line ends in CR LF.
  std::vector<ExchangeRow> Rows(std::string* header = nullptr) const {
    const std::string text = Log("EXC_");
    EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n");
    std::vector<std::string> lines = Split(text, '\n');
    EXPECT_TRUE(!lines.empty() && lines.back().empty());
    if (!lines.empty()) lines.pop_back();
    std::vector<ExchangeRow> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
      if (!line.empty()) line.pop_back();
      if (i == 0) {
        if (header) *header = line;
        continue;
      }
      const std::vector<std::string> f = Split(line, ',');
      EXPECT_EQ(f.size(), 6u) << line;
      if (f.size() != 6) continue;
      rows.push_back({std::stol(f[0]), f[1], std::stoll(f[2]), f[3], f[4], std::stoll(f[5])});
    }
    return rows;
  }

  // The BIN log's stamp records, in ns rounded to the microsecond that "%f" prints.
  std::vector<long long> BinStampsNs() const {
    const std::string bin = Log("BIN_");
    static const std::regex stamp(R"((\d+)\.(\d{6}),\d\d:\d\d:\d\d,)");
    std::vector<long long> stamps;
    for (auto it = std::sregex_iterator(bin.begin(), bin.end(), stamp); it != std::sregex_iterator();
         ++it) {
      stamps.push_back(std::stoll((*it)[1]) * 1000000000LL + std::stoll((*it)[2]) * 1000LL);
    }
    return stamps;
  }

  std::size_t BinLetters() const {
    const std::string bin = Log("BIN_");
    return static_cast<std::size_t>(
        std::count_if(bin.begin(), bin.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  }

  // The device: reads one command of n bytes and answers with these bytes (none: a silence).
  void Answer(std::size_t n, const Bytes& answer) {
    ASSERT_EQ(pty.ReadExactly(n, milliseconds(5000)).size(), n);
    if (!answer.empty()) {
      ASSERT_TRUE(pty.Write(answer));
    }
  }
};

// Letters only, so that no answer looks like a stamp record in the BIN log.
Bytes Letters(std::size_t n) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>('A' + i % 26);
  return bytes;
}

TEST_F(ExchangeLogTest, RowsSayWhatTheDeviceDidAndTheirSendsFollowTheBinLogsStamps) {
  Connect(200);
  // A manual send first, answered with 2 bytes.
  SetCommandText(u"41,42,43");
  dlg.OnSend();
  Answer(3, Letters(2));
  // Then a list: answered with 4 bytes, a silence, two answers of 5 and 7 bytes in two pieces.
  SetList({{0x01, 0x02}, {0x03}, {0x04, 0x05, 0x06}, {0x07}}, false, false);
  Answer(2, Letters(4));
  Answer(1, {});
  Answer(3, Letters(5));
  ASSERT_EQ(pty.ReadExactly(1, milliseconds(5000)).size(), 1u);
  // The second piece goes once the first is logged, so that they come in two reads.
  ASSERT_TRUE(pty.Write(Letters(3)));
  ASSERT_TRUE(WaitFor([&] { return BinLetters() == 2 + 4 + 5 + 3; }));
  ASSERT_TRUE(pty.Write(Letters(4)));
  ASSERT_TRUE(WaitFor([&] { return BinLetters() == 2 + 4 + 5 + 7; }));
  dlg.OnDisconnect();

  std::string header;
  const std::vector<ExchangeRow> rows = Rows(&header);
  EXPECT_EQ(header, "record,list_index,sent_ns,first_byte_ns,last_byte_ns,answer_bytes,counter_hz=" +
                        std::to_string(MonotonicCounterFrequency()) + ",latency_timer_ms=unknown");
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string> list_index = {"", "1", "2", "3", "4"};
  const std::vector<long long> bytes = {2, 4, 0, 5, 7};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].record, static_cast<long>(i + 1));
    EXPECT_EQ(rows[i].list_index, list_index[i]);
    EXPECT_EQ(rows[i].bytes, bytes[i]);
    if (bytes[i] == 0) {
      EXPECT_EQ(rows[i].first, "");
      EXPECT_EQ(rows[i].last, "");
      continue;
    }
    const long long first = std::stoll(rows[i].first);
    const long long last = std::stoll(rows[i].last);
    EXPECT_LE(rows[i].sent, first);
    EXPECT_LE(first, last);
    if (i + 1 < rows.size()) {
      EXPECT_LT(last, rows[i + 1].sent);
    }
  }
  EXPECT_LT(std::stoll(rows[4].first), std::stoll(rows[4].last)) << "two reads";

  // The same counter and zero as the BIN log: each send comes after its own stamp record
  // ("%f" may round the stamp up by half a microsecond) and before the next command's.
  const std::vector<long long> stamps = BinStampsNs();
  ASSERT_EQ(stamps.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(stamps[i], rows[i].sent + 500);
    if (i + 1 < rows.size()) {
      EXPECT_LT(rows[i].sent, stamps[i + 1] + 500);
    }
  }
}

TEST_F(ExchangeLogTest, AnswersBeforeTheFirstCommandBelongToNoRowAndTheLastRowEndsAtTheClose) {
  Connect(200);
  ASSERT_TRUE(pty.Write(Letters(3)));
  ASSERT_TRUE(WaitFor([&] { return Log("BIN_").size() == 3; }));
  SetList({{0x11}}, false, false);
  Answer(1, Letters(6));
  ASSERT_TRUE(WaitFor([&] { return Log("BIN_").find("ABCDEF") != std::string::npos; }));
  dlg.OnDisconnect();
  const std::vector<ExchangeRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].list_index, "1");
  EXPECT_EQ(rows[0].bytes, 6);
}

TEST_F(ExchangeLogTest, EachConnectionWritesItsOwnHeaderAndCountsItsRecordsFromOne) {
  Connect(200);
  SetList({{0x11}}, false, false);
  Answer(1, {});
  dlg.OnDisconnect();
  // Connecting again within the same second continues the file, as the other two logs.
  dlg.OnManualMode();
  Connect(200);
  SetList({{0x12}, {0x13}}, false, false);
  Answer(1, {});
  Answer(1, Letters(1));
  ASSERT_TRUE(WaitFor([&] { return Log("BIN_").find('A') != std::string::npos; }));
  dlg.OnDisconnect();
  const std::string text = Log("EXC_");
  const std::regex expected(
      "record,[^\r\n]*\r\n1,1,\\d+,,,0\r\n"
      "record,[^\r\n]*\r\n1,1,\\d+,,,0\r\n2,2,\\d+,\\d+,\\d+,1\r\n");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

}  // namespace
}  // namespace vor::test
