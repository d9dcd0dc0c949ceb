#include "log/log_record.h"

#include "app/text.h"
#include "log/record_format.h"

namespace vor {
namespace {

// U+0000 to U+00FF as that one byte, any other character as UTF-8.
void AppendLogBytes(std::u16string_view text, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] <= 0xFF) {
      out.push_back(static_cast<char>(text[i]));
      ++i;
      continue;
    }
    // The whole run above FF is converted at once, so both halves of a surrogate pair reach ToUtf8
    // together; converted singly, each would be a lone surrogate.
    std::size_t end = i;
    while (end < text.size() && text[end] > 0xFF) ++end;
    out += ToUtf8(text.substr(i, end - i));
    i = end;
  }
}

// Kind 2: the received byte itself, 00 included, so the records of one read are the read.
char ByteRecord(std::uint8_t rx_char) { return static_cast<char>(rx_char); }

std::string LogBytes(std::u16string_view text) {
  std::string out;
  AppendLogBytes(text, out);
  return out;
}

}  // namespace

std::array<std::uint32_t, kLogCount> TransmissionStoredSizes(double elapsed_ms, const std::uint8_t* bytes,
                                                     std::size_t n) {
  // The sent-bytes text: a blank between bytes, a character for each byte but 00, and a line
  // feed stored as two bytes.
  std::size_t text = n > 0 ? n - 1 : 0;
  for (std::size_t i = 0; i < n; ++i) text += bytes[i] == 0 ? 0 : (bytes[i] == '\n' ? 2 : 1);
  const std::size_t stamp = ElapsedText(elapsed_ms).size + 1 + kClockTextSize + 1;
  return {static_cast<std::uint32_t>(stamp + kCommandMarker.size() + text),
          static_cast<std::uint32_t>(stamp), 0};
}

void WriteLogRecord(int kind, const LogRecordValues& values, LogRecords& records) {
  switch (kind) {
    case 1:
      AppendStamp(values.elapsed_ms, LogBytes(values.tx_time), records.raw);
      records.raw += kCommandMarker;
      AppendLogBytes(values.text, records.raw);
      break;
    case 2:
      records.bin.push_back(ByteRecord(values.rx_char));
      break;
    case 3:
      AppendStamp(values.elapsed_ms, LogBytes(values.tx_time), records.bin);
      break;
    default:
      break;
  }
}

LogRecords TransmissionRecords(std::u16string_view sent_text, double elapsed_ms,
                               std::u16string_view tx_time) {
  const LogRecordValues values{elapsed_ms, tx_time, sent_text, 0};
  LogRecords records;
  WriteLogRecord(1, values, records);
  WriteLogRecord(3, values, records);
  return records;
}

void WriteByteRecords(const std::uint8_t* bytes, std::size_t n, LogRecords& records) {
  // Each byte's record in place: a byte at a time through WriteLogRecord would double the
  // receiver's cost of logging a read.
  const std::size_t at = records.bin.size();
  records.bin.resize(at + n);
  char* out = records.bin.data() + at;
  for (std::size_t i = 0; i < n; ++i) out[i] = ByteRecord(bytes[i]);
}

}  // namespace vor
