#include "log/exchange_rows.h"

#include <algorithm>

#include "log/exchange_columns.h"

namespace vor {

std::string ExchangeHeaderLine(std::int64_t counter_hz, const UsbLatencyTimer& latency) {
  const std::string timer =
      latency.state == UsbLatencyTimer::State::kRead ? std::to_string(latency.ms) : "unknown";
  return std::string(kExchangeColumns) + ",counter_hz=" + std::to_string(counter_hz) +
         ",latency_timer_ms=" + timer + "\n";
}

void ExchangeRows::SetStart(std::int64_t start, std::int64_t counter_hz) {
  start_ = start;
  hz_ = std::max<std::int64_t>(counter_hz, 1);
}

void ExchangeRows::Recorded(std::optional<std::uint64_t> staging) {
  ++records_;
  if (staging) stagings_.emplace_back(*staging, records_);
}

void ExchangeRows::Sent(std::optional<std::uint64_t> staging,
                        std::optional<std::uint32_t> list_line, std::int64_t sent) {
  std::uint32_t record = records_;
  if (staging) {
    // The tick sends the newest staging: older ones were replaced before they went out.
    while (!stagings_.empty() && stagings_.front().first < *staging) stagings_.pop_front();
    if (stagings_.empty() || stagings_.front().first != *staging) return;
    record = stagings_.front().second;
    stagings_.pop_front();
  }
  if (record == 0) return;
  open_.push_back({record, list_line, sent, 0, 0, 0});
  See(sent);
  Settle(false);
}

void ExchangeRows::NotSent(std::uint64_t staging) {
  while (!stagings_.empty() && stagings_.front().first <= staging) stagings_.pop_front();
  WriteFinished();
}

void ExchangeRows::Received(std::int64_t stamp, std::size_t bytes) {
  if (bytes == 0) return;
  reads_.push_back({stamp, bytes});
  newest_read_ = newest_read_ ? std::max(*newest_read_, stamp) : stamp;
  See(stamp);
  Settle(false);
}

void ExchangeRows::Close() {
  stagings_.clear();
  Settle(true);
}

std::string ExchangeRows::TakeRows() {
  std::string rows;
  rows.swap(text_);
  return rows;
}

void ExchangeRows::See(std::int64_t stamp) { newest_ = newest_ ? std::max(*newest_, stamp) : stamp; }

bool ExchangeRows::Settled(std::int64_t stamp) const { return newest_ && *newest_ - stamp > hz_; }

void ExchangeRows::Settle(bool closing) {
  GiveReads(closing);
  CloseRows(closing);
  WriteFinished();
}

void ExchangeRows::GiveReads(bool closing) {
  while (!reads_.empty()) {
    const Read read = reads_.front();
    if (open_.empty()) {
      // No command went out before it, unless its send is still on its way.
      if (!closing && !Settled(read.stamp)) return;
      reads_.pop_front();
      continue;
    }
    // Before every open command: before the first command, or late for a row already final.
    if (read.stamp < open_.front().sent) {
      reads_.pop_front();
      continue;
    }
    const auto after = std::upper_bound(open_.begin(), open_.end(), read.stamp,
                                        [](std::int64_t t, const Row& row) { return t < row.sent; });
    Row& row = *(after - 1);
    // The newest command's until a later send shows up, which it can no more once settled.
    if (after == open_.end() && !closing && !Settled(read.stamp)) return;
    if (row.bytes == 0) row.first = read.stamp;
    row.last = read.stamp;
    row.bytes += read.bytes;
    reads_.pop_front();
  }
}

void ExchangeRows::CloseRows(bool closing) {
  while (!open_.empty()) {
    // A row is final once its successor's send is followed by a read, or lies a second back:
    // every read before that send has come and been given.
    if (!closing) {
      if (open_.size() < 2) return;
      const std::int64_t next_sent = open_[1].sent;
      const bool read_after = newest_read_ && *newest_read_ >= next_sent;
      if (!read_after && !Settled(next_sent)) return;
    }
    finished_.emplace(open_.front().record, open_.front());
    open_.pop_front();
  }
}

void ExchangeRows::WriteFinished() {
  // Rows go out in the order of their records: a manual record may be logged before an auto
  // line that its tick sends first.
  std::uint32_t waiting = UINT32_MAX;
  if (!stagings_.empty()) waiting = stagings_.front().second;
  for (const Row& row : open_) waiting = std::min(waiting, row.record);
  while (!finished_.empty() && finished_.begin()->first < waiting) {
    text_ += RowText(finished_.begin()->second);
    finished_.erase(finished_.begin());
  }
}

std::int64_t ExchangeRows::Nanoseconds(std::int64_t counter) const {
  const std::int64_t counts = std::max<std::int64_t>(counter - start_, 0);
  constexpr std::int64_t kNsPerSecond = 1000000000;
  // Split, so that a day's counts of a 1 GHz counter do not overflow.
  return counts / hz_ * kNsPerSecond + counts % hz_ * kNsPerSecond / hz_;
}

std::string ExchangeRows::RowText(const Row& row) const {
  std::string text = std::to_string(row.record) + ",";
  if (row.list_line) text += std::to_string(*row.list_line + 1);
  text += "," + std::to_string(Nanoseconds(row.sent)) + ",";
  if (row.bytes != 0) {
    text += std::to_string(Nanoseconds(row.first)) + "," + std::to_string(Nanoseconds(row.last));
  } else {
    text += ",";
  }
  return text + "," + std::to_string(row.bytes) + "\n";
}

}  // namespace vor
