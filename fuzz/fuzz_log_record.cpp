// The log records, each to its log (kind 1 RAW, kinds 2 and 3 BIN): kind 1 and 3 begin with the
// elapsed seconds in fixed notation with six decimals and a '.', kind 2 is the one received byte,
// other kinds are nothing; every character of the texts up to U+00FF is that one byte, and nothing
// is ever read as a format.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_input.h"
#include "log/log_record.h"

namespace {

// Guards Latin1Bytes, whose cast to char would cut a character above U+00FF down to its low byte.
bool AllLatin1(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c > 0xFF) return false;
  }
  return true;
}

std::string Latin1Bytes(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) bytes.push_back(static_cast<char>(c));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vor::fuzz::Check;
  vor::fuzz::Input input(data, size);
  const int kind = input.Take<std::int8_t>();
  const double elapsed_ms = input.Take<double>();
  const std::uint8_t rx_char = input.Take<std::uint8_t>();
  const std::uint8_t split = input.Take<std::uint8_t>();
  const std::u16string rest = input.RestAsText();
  const std::u16string tx_time = rest.substr(0, split < rest.size() ? split : rest.size());
  const std::u16string text = rest.substr(tx_time.size());

  vor::LogRecordValues values;
  values.elapsed_ms = elapsed_ms;
  values.tx_time = tx_time;
  values.text = text;
  values.rx_char = rx_char;
  vor::LogRecords records;
  vor::WriteLogRecord(kind, values, records);
  const bool to_raw = kind == 1;
  const std::string& record = to_raw ? records.raw : records.bin;
  Check((to_raw ? records.bin : records.raw).empty(), "a record goes to one log only");

  switch (kind) {
    case 2:
      Check(record == std::string(1, static_cast<char>(rx_char)), "kind 2 is the byte itself");
      return 0;
    case 1:
    case 3:
      break;
    default:
      Check(record.empty(), "other kinds write nothing");
      return 0;
  }
  const std::size_t comma = record.find(',');
  Check(comma != std::string::npos, "the elapsed seconds end at a comma");
  const std::string seconds = record.substr(0, comma);
  if (std::isfinite(elapsed_ms)) {
    const std::size_t point = seconds.find('.');
    Check(point != std::string::npos && seconds.size() - point == 7, "six decimals after a '.'");
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.6f", elapsed_ms / 1000.0);
    Check(seconds == expected, "the seconds as %f in the C locale writes them");
  }
  if (!AllLatin1(tx_time) || !AllLatin1(text)) return 0;
  const std::string tail = record.substr(comma + 1);
  if (kind == 1) {
    Check(tail == Latin1Bytes(tx_time) + ",CMD," + Latin1Bytes(text), "kind 1 as composed");
  } else {
    Check(tail == Latin1Bytes(tx_time) + ",", "kind 3 as composed");
  }
  return 0;
}
