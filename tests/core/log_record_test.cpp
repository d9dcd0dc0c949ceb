/*
 * Checks how log records are composed, byte by byte, without any log file. A table of cases runs
 * WriteLogRecord once per kind and value, with the expected bytes and the log they belong in. The
 * later tests then lean on those same records: the sizes TransmissionStoredSizes computes from the
 * sent bytes must match the composed text, and the batch functions must give what single
 * WriteLogRecord calls give.
 */
#include "log/log_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text.h"
#include "log/log_stream.h"
#include "tx/sent_bytes.h"

namespace vor {
namespace {

// Which log a record goes to.
enum class To { Nowhere, Raw, Bin };

struct RecordCase {
  // Kind 1 makes a CMD line for the RAW log, 2 a lone received byte and 3 a time stamp, both for
  // the BIN log; 0, 4 and -1 make nothing.
  int kind;
  // Given in milliseconds but written in seconds: 2003.5 becomes "2.003500".
  double elapsed_ms;
  std::u16string tx_time;
  std::u16string text;
  std::uint8_t rx_char;
  To to;
  std::string record;
};

class LogRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(LogRecordTest, ComposesTheBytesOfTheRecordForItsLog) {
  const RecordCase& c = GetParam();
  // After what the records already hold, as in a batch.
  LogRecords records{"r", "b"};
  WriteLogRecord(c.kind, {c.elapsed_ms, c.tx_time, c.text, c.rx_char}, records);
  // The log that is not the target must keep exactly its prefix, so a record written to both logs
  // fails here.
  EXPECT_EQ(records.raw, "r" + (c.to == To::Raw ? c.record : ""));
  EXPECT_EQ(records.bin, "b" + (c.to == To::Bin ? c.record : ""));
}

// The zero byte's expected record is built with a length, since a plain literal would end at the
// zero and compare as empty.
INSTANTIATE_TEST_SUITE_P(
    Records, LogRecordTest,
    testing::Values(
        RecordCase{1, 2003.5, u"14:05:11", u"1 2 3", 0, To::Raw, "2.003500,14:05:11,CMD,1 2 3"},
        RecordCase{3, 2003.5, u"14:05:11", u"1 2 3", 0, To::Bin, "2.003500,14:05:11,"},
        RecordCase{1, 3004.12, u"14:05:12", u"\u0001 \u0002", 0, To::Raw,
                   "3.004120,14:05:12,CMD,\x01 \x02"},
        RecordCase{3, 0.0, u"", u"", 0, To::Bin, "0.000000,,"},
        // Six decimals, rounded as "%f" rounds.
        RecordCase{3, 1.0, u"00:00:00", u"", 0, To::Bin, "0.001000,00:00:00,"},
        RecordCase{3, 0.0004, u"00:00:00", u"", 0, To::Bin, "0.000000,00:00:00,"},
        RecordCase{3, 86400000.0, u"00:00:00", u"", 0, To::Bin, "86400.000000,00:00:00,"},
        // Never a format: "%" stays as it is.
        RecordCase{1, 0.0, u"%s", u"%d %n %s %%", 0, To::Raw, "0.000000,%s,CMD,%d %n %s %%"},
        // U+0000 to U+00FF become the byte, other characters UTF-8.
        RecordCase{1, 0.0, u"t", u"\u0080 \u00B5 \u00FF \u0100 \u3042 \U0001F600", 0, To::Raw,
                   "0.000000,t,CMD,\x80 \xB5 \xFF \xC4\x80 \xE3\x81\x82 \xF0\x9F\x98\x80"},
        RecordCase{2, 5.0, u"x", u"y", 0x41, To::Bin, "A"},
        RecordCase{2, 0.0, u"", u"", 0x25, To::Bin, "%"},
        RecordCase{2, 0.0, u"", u"", 0x0A, To::Bin, "\n"},
        RecordCase{2, 0.0, u"", u"", 0xFF, To::Bin, "\xFF"},
        RecordCase{2, 0.0, u"", u"", 0x00, To::Bin, std::string(1, '\0')},
        RecordCase{0, 1.0, u"x", u"y", 0x41, To::Nowhere, ""},
        RecordCase{4, 1.0, u"x", u"y", 0x41, To::Nowhere, ""},
        RecordCase{-1, 1.0, u"x", u"y", 0x41, To::Nowhere, ""}));

}  // namespace
}  // namespace vor

namespace vor {
namespace {

TEST(LogRecord, TransmissionStoredSizesAreThoseOfTheComposedRecords) {
  const std::vector<std::vector<std::uint8_t>> commands = {
      {}, {0x41}, {0x41, 0x00, 0x42}, {0x0A, 0x0D, 0x0A}, {0x00}, std::vector<std::uint8_t>(255, 0xB5)};
  // The seconds part grows with the time: 0.0 gives the 8 characters "0.000000", 123456789.25 the
  // 13 of "123456.789250".
  for (const double elapsed_ms : {0.0, 2003.5, 123456789.25}) {
    for (const auto& bytes : commands) {
      const std::u16string text = FormatSentBytes(bytes.data(), bytes.size());
      const LogRecords records = TransmissionRecords(text, elapsed_ms, u"14:05:11");
      // No clock text is passed in, so the sizes can agree only for one as long as the "14:05:11"
      // used above.
      const auto sizes = TransmissionStoredSizes(elapsed_ms, bytes.data(), bytes.size());
      EXPECT_EQ(sizes[0], StoredSize(records.raw)) << ToUtf8(text);
      EXPECT_EQ(sizes[1], StoredSize(records.bin));
    }
  }
}

// The records of a transmission and of a read are those of their kinds one after another.
TEST(LogRecord, BatchesAreTheRecordsOfTheirKinds) {
  const LogRecordValues values{3004.12, u"14:05:12", u"\u0001 \u0002", 0};
  LogRecords one_by_one;
  // Kind 1 adds to raw and kind 3 to bin.
  WriteLogRecord(1, values, one_by_one);
  WriteLogRecord(3, values, one_by_one);
  const LogRecords transmission =
      TransmissionRecords(values.text, values.elapsed_ms, values.tx_time);
  EXPECT_EQ(transmission.raw, one_by_one.raw);
  EXPECT_EQ(transmission.bin, one_by_one.bin);

  const std::uint8_t read[] = {0x4F, 0x4B, 0x0D, 0x0A, 0x00, 0xFF};
  LogRecords byte_by_byte{"", "before"};
  for (const std::uint8_t byte : read) WriteLogRecord(2, {0.0, u"", u"", byte}, byte_by_byte);
  LogRecords bytes{"", "before"};
  WriteByteRecords(read, sizeof read, bytes);
  EXPECT_EQ(bytes.raw, "");
  EXPECT_EQ(bytes.bin, byte_by_byte.bin);
  // The explicit 12 is 6 for "before" plus 6 bytes read; without it the string would stop at the
  // zero byte.
  EXPECT_EQ(bytes.bin, std::string("beforeOK\r\n\0\xFF", 12));
}

}  // namespace
}  // namespace vor
