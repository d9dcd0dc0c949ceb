#include "log/log_record.h"

#include <charconv>

#include "app/text.h"

namespace vor {
namespace {

constexpr std::size_t kClockTextSize = 8;  // "%02d:%02d:%02d"

// "%f" of elapsed_ms / 1000: six decimals, always a '.' (to_chars ignores the locale).
struct ElapsedSeconds {
  explicit ElapsedSeconds(double elapsed_ms)
      : end(std::to_chars(text, text + sizeof text, elapsed_ms / 1000.0, std::chars_format::fixed, 6)
                .ptr) {}
  std::size_t size() const { return static_cast<std::size_t>(end - text); }
  char text[400];  // room for the largest double in fixed notation
  char* end;
};

void AppendElapsedSeconds(double elapsed_ms, std::string& out) {
  const ElapsedSeconds seconds(elapsed_ms);
  out.append(seconds.text, seconds.size());
}

// U+0000 to U+00FF as that one byte, any other character as UTF-8.
void AppendLogBytes(std::u16string_view text, std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] <= 0xFF) {
      out.push_back(static_cast<char>(text[i]));
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] > 0xFF) ++end;
    out += ToUtf8(text.substr(i, end - i));
    i = end;
  }
}

}  // namespace

std::array<std::uint32_t, 2> TransmissionStoredSizes(double elapsed_ms, const std::uint8_t* bytes,
                                                     std::size_t n) {
  // The sent-bytes text: a blank between bytes, a character for each byte but 00, and a line
  // feed stored as two bytes.
  std::size_t text = n > 0 ? n - 1 : 0;
  for (std::size_t i = 0; i < n; ++i) text += bytes[i] == 0 ? 0 : (bytes[i] == '\n' ? 2 : 1);
  const std::size_t stamp = ElapsedSeconds(elapsed_ms).size() + 1 + kClockTextSize + 1;
  return {static_cast<std::uint32_t>(stamp - 1 + 5 + text), static_cast<std::uint32_t>(stamp)};
}

LogTarget LogOfRecord(int kind) {
  switch (kind) {
    case 1:
      return LogTarget::Raw;
    case 2:
    case 3:
      return LogTarget::Bin;
    default:
      return LogTarget::None;
  }
}

std::string ComposeLogRecord(int kind, const LogRecordValues& values) {
  std::string record;
  switch (kind) {
    case 1:
      AppendElapsedSeconds(values.elapsed_ms, record);
      record.push_back(',');
      AppendLogBytes(values.tx_time, record);
      record += ",CMD,";
      AppendLogBytes(values.text, record);
      break;
    case 2:
      record.push_back(static_cast<char>(values.rx_char));
      break;
    case 3:
      AppendElapsedSeconds(values.elapsed_ms, record);
      record.push_back(',');
      AppendLogBytes(values.tx_time, record);
      record.push_back(',');
      break;
    default:
      break;
  }
  return record;
}

TransmissionRecords ComposeTransmissionRecords(std::u16string_view sent_text, double elapsed_ms,
                                               std::u16string_view tx_time) {
  const LogRecordValues values{elapsed_ms, tx_time, sent_text, 0};
  return {ComposeLogRecord(1, values), ComposeLogRecord(3, values)};
}

}  // namespace vor
