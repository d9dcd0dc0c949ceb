#pragma once
// The rows of the exchange log: for each command that went out, when its last byte left and
// when the first and the last byte of its answer came, from the counter values that the tick
// and the receiver took. The answer of a command is what the reads returned at or after its
// send and before the next command's. Not thread-safe: the log writer's thread alone uses it.
//
// The reads and the sends reach the writer through one queue from two threads, so a read may
// come before the send it follows. A row is final once a read stamped at or after the next
// command's send has come, or at Close. So that memory stays bounded when the device answers
// nothing or floods, whatever lies more than a second behind the newest stamp seen is settled
// as it stands: a send or a read handed over more than a second after its stamp was taken
// would be counted with the wrong command, or not at all.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/usb_latency_timer.h"

namespace vor {

// "record,list_index,sent_ns,first_byte_ns,last_byte_ns,answer_bytes,counter_hz=N,
// latency_timer_ms=N" (or "unknown"), with its line feed.
std::string ExchangeHeaderLine(std::int64_t counter_hz, const UsbLatencyTimer& latency);

class ExchangeRows {
 public:
  // The connection's start, which the rows count from, and the counter's counts per second.
  void SetStart(std::int64_t start, std::int64_t counter_hz);

  // A command record went to the logs: an auto-mode line's, or the manual send's of a staging.
  void Recorded(std::optional<std::uint64_t> staging = std::nullopt);
  // The command of the newest record (auto mode, `list_line` 0-based), or of the staging's
  // record, went out; `sent` is the counter at the write's return.
  void Sent(std::optional<std::uint64_t> staging, std::optional<std::uint32_t> list_line,
            std::int64_t sent);
  // A staging whose write sent nothing: its record gets no row.
  void NotSent(std::uint64_t staging);
  // A read that returned `bytes` bytes at the counter value `stamp`.
  void Received(std::int64_t stamp, std::size_t bytes);
  // The connection closed: every row is final.
  void Close();

  // The rows made final since the last call, in the order of their records.
  std::string TakeRows();

  // Held back, for the bound on memory.
  std::size_t OpenCommands() const { return open_.size(); }
  std::size_t HeldReads() const { return reads_.size(); }

 private:
  struct Row {
    std::uint32_t record = 0;
    std::optional<std::uint32_t> list_line;
    std::int64_t sent = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::uint64_t bytes = 0;
  };
  struct Read {
    std::int64_t stamp;
    std::size_t bytes;
  };

  void See(std::int64_t stamp);
  bool Settled(std::int64_t stamp) const;
  void Settle(bool closing);
  void GiveReads(bool closing);
  void CloseRows(bool closing);
  void WriteFinished();
  std::string RowText(const Row& row) const;
  std::int64_t Nanoseconds(std::int64_t counter) const;

  std::int64_t start_ = 0;
  std::int64_t hz_ = 1;
  std::uint32_t records_ = 0;
  // Manual records waiting for their tick, oldest first: a newer staging replaces them unsent.
  std::deque<std::pair<std::uint64_t, std::uint32_t>> stagings_;
  std::deque<Row> open_;  // sent, in the order of their sends, the answer window not closed
  std::deque<Read> reads_;  // not yet given to a command, in the order of their stamps
  std::optional<std::int64_t> newest_;       // the newest stamp of either kind
  std::optional<std::int64_t> newest_read_;  // the newest read's stamp
  std::map<std::uint32_t, Row> finished_;    // final, held while an older record may still go
  std::string text_;
};

}  // namespace vor
