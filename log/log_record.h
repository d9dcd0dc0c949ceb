#pragma once
// The records of the two logs, composed as the bytes that go to the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vor {

enum class LogTarget { None, Raw, Bin };

// Kind 1 (command record) goes to the RAW log, kinds 2 (byte) and 3 (stamp) to the BIN log.
LogTarget LogOfRecord(int kind);

struct LogRecordValues {
  double elapsed_ms = 0.0;
  std::u16string_view tx_time;
  std::u16string_view text;   // kind 1 only
  std::uint8_t rx_char = 0;   // kind 2 only
};

// Kind 1 "%f,%s,CMD,%s" (elapsed seconds, tx_time, text), kind 2 the byte itself (also 00),
// kind 3 "%f,%s," (elapsed seconds, tx_time); other kinds give nothing. "%f" is the C locale's,
// whatever the process locale. No value is ever taken as a format. A character U+0000 to
// U+00FF becomes that one byte, any other character UTF-8.
std::string ComposeLogRecord(int kind, const LogRecordValues& values);

// The command record and the stamp record of one transmission.
struct TransmissionRecords {
  std::string raw;
  std::string bin;
};
TransmissionRecords ComposeTransmissionRecords(std::u16string_view sent_text, double elapsed_ms,
                                               std::u16string_view tx_time);

// Bytes, in the stored form, of the command record (RAW) and the stamp record (BIN) of a
// transmission of these bytes with a clock text: without composing them, and without
// allocating, for a thread that must not.
std::array<std::uint32_t, 2> TransmissionStoredSizes(double elapsed_ms, const std::uint8_t* bytes,
                                                     std::size_t n);

}  // namespace vor
