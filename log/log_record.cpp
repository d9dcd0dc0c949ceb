#include "log/log_record.h"

#include <charconv>

#include "app/text.h"

namespace vor {
namespace {

// "%f" of elapsed_ms / 1000: six decimals, always a '.' (to_chars ignores the locale).
void AppendElapsedSeconds(double elapsed_ms, std::string& out) {
  char buffer[400];  // room for the largest double in fixed notation
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, elapsed_ms / 1000.0,
                                    std::chars_format::fixed, 6);
  out.append(buffer, result.ptr);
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

}  // namespace vor
