#pragma once
// Log pairs with their exchange log, written by the tests from a list of what was sent when and
// what came back, not by the program. Each command is the one byte of its list index (0x7F for
// a manual send); the BIN log holds its answer after its stamp.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/generated_logs.h"

namespace vor::test {

struct ExchangeSent {
  std::int64_t elapsed_us;  // the record's stamp
  std::string answer;
  std::uint32_t list_index = 1;  // 0: a manual send
  std::uint64_t sent_after_ns = 20000;  // the write's return after the stamp
  // After the command's last byte left; none: no answer bytes in the row.
  std::optional<std::uint64_t> first_ns, last_ns;
  bool row = true;  // the exchange log has its row
};

struct GeneratedRun {
  std::string raw = "#\r\n";
  std::string bin;
  std::string exc;
};

inline std::string ExchangeHeaderLine(const std::string& latency_timer = "16",
                                      const std::string& counter_hz = "1000000000") {
  return "record,list_index,sent_ns,first_byte_ns,last_byte_ns,answer_bytes,counter_hz=" + counter_hz +
         ",latency_timer_ms=" + latency_timer + "\r\n";
}

inline std::string ExchangeRowLine(std::uint64_t record, const ExchangeSent& s) {
  const std::uint64_t sent = static_cast<std::uint64_t>(s.elapsed_us) * 1000 + s.sent_after_ns;
  std::string row = std::to_string(record) + "," + (s.list_index > 0 ? std::to_string(s.list_index) : "") +
                    "," + std::to_string(sent) + ",";
  if (s.first_ns) {
    row += std::to_string(sent + *s.first_ns) + "," + std::to_string(sent + s.last_ns.value_or(*s.first_ns)) +
           "," + std::to_string(s.answer.size());
  } else {
    row += ",,0";
  }
  return row + "\r\n";
}

inline GeneratedRun WriteExchangeRun(const std::vector<ExchangeSent>& sent,
                                     const std::string& latency_timer = "16") {
  GeneratedRun run;
  run.exc = ExchangeHeaderLine(latency_timer);
  std::uint64_t record = 0;
  for (const ExchangeSent& s : sent) {
    const char command = s.list_index > 0 ? static_cast<char>(s.list_index) : '\x7F';
    run.raw += GeneratedStamp(s.elapsed_us) + "CMD," + command;
    run.bin += GeneratedStamp(s.elapsed_us) + s.answer;
    ++record;
    if (s.row) run.exc += ExchangeRowLine(record, s);
  }
  return run;
}

// n commands at Step 10 going round a list of `lines` lines, answered "OK" after a spread of
// times around around_ns that a small generator of its own makes: every value known.
inline std::vector<ExchangeSent> SpreadRun(std::size_t n, std::uint32_t lines, std::uint64_t around_ns,
                                           std::uint64_t spread_ns) {
  std::vector<ExchangeSent> sent;
  std::uint64_t state = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const std::uint64_t first = around_ns - spread_ns / 2 + (state >> 33) % spread_ns;
    const std::uint64_t last = first + 50000 + (state >> 20) % 7919;
    sent.push_back({static_cast<std::int64_t>(10000 * (i + 1)), "OK", static_cast<std::uint32_t>(i % lines + 1),
                    20000 + (state >> 40) % 3000, first, last, true});
  }
  return sent;
}

}  // namespace vor::test
