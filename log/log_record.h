#pragma once
// The records of the two logs, composed as the bytes that go to the files. Every record the
// program writes is composed by WriteLogRecord: one at a time, or the records of one
// transmission or of one read together.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "log/log_queue.h"

namespace vor {

struct LogRecordValues {
  double elapsed_ms = 0.0;
  std::u16string_view tx_time;
  std::u16string_view text;   // kind 1 only
  std::uint8_t rx_char = 0;   // kind 2 only
};

// The records of one hand-over, each log's one after another: handed to the log writer whole,
// so that no other thread's records come between them.
struct LogRecords {
  std::string raw;
  std::string bin;
};

// Kind 1 "%f,%s,CMD,%s" (elapsed seconds, tx_time, text) to the RAW log, kind 2 the byte itself
// (also 00) and kind 3 "%f,%s," (elapsed seconds, tx_time) to the BIN log; other kinds write
// nothing. "%f" is the C locale's, whatever the process locale. No value is ever taken as a
// format. A character U+0000 to U+00FF becomes that one byte, any other character UTF-8.
void WriteLogRecord(int kind, const LogRecordValues& values, LogRecords& records);

// The command record and the stamp record of one transmission.
LogRecords TransmissionRecords(std::u16string_view sent_text, double elapsed_ms,
                               std::u16string_view tx_time);
// The byte records of one read, after what `records` holds.
void WriteByteRecords(const std::uint8_t* bytes, std::size_t n, LogRecords& records);

// Bytes, in the stored form, of the command record (RAW) and the stamp record (BIN) of a
// transmission of these bytes with a clock text: without composing them, and without
// allocating, for a thread that must not. The exchange log gets nothing of them.
std::array<std::uint32_t, kLogCount> TransmissionStoredSizes(double elapsed_ms, const std::uint8_t* bytes,
                                                     std::size_t n);

}  // namespace vor
