#pragma once
// The RAW log's records, read ahead as far as the pairing asks. A record's text runs to the
// next record: no sent-bytes text holds two non-blank characters in a row but a stored line
// feed, so only a record's stamp holds ",CMD,". What stays open is the first integer digit
// of a stamp after a text whose last character is a digit: which of the two it is, the
// pairing with the BIN log decides (Resolve).
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/record_format.h"
#include "pair_parser.h"
#include "stamp_tails.h"
#include "stream_buffer.h"

namespace vor::report {

struct RawRecord {
  std::uint64_t offset = 0;  // of the first digit in Digits()
  // The integer digits, the first one perhaps the text's before.
  std::array<char, kElapsedIntegerDigitsMax + 1> digit_bytes{};
  std::size_t digit_count = 0;
  bool may_drop_first = false;
  std::array<char, kStampTailSize> tail{};  // ".dddddd,HH:MM:SS,"
  bool text_complete = false;
  std::uint32_t connection = 0;
  std::int64_t elapsed_us = 0;  // once resolved
  std::string_view Tail() const { return {tail.data(), tail.size()}; }
  std::string_view Digits() const { return {digit_bytes.data(), digit_count}; }
  std::string_view Text() const { return {text_.data(), text_size_}; }
  void SetText(std::string_view bytes) {
    text_size_ = bytes.size();
    if (bytes.empty()) return;
    if (text_.size() < bytes.size()) text_.resize(bytes.size());
    std::memcpy(text_.data(), bytes.data(), bytes.size());
  }
  void AppendToText(char c) {
    if (text_.size() == text_size_) text_.resize(text_size_ + 1);
    text_[text_size_++] = c;
  }
  void ClearText() { text_size_ = 0; }

 private:
  // Stored form; the room stays with the queue's place, so that a text of a few bytes costs a copy.
  std::vector<char> text_;
  std::size_t text_size_ = 0;
};

// Where the integer digits before a stamp tail at `dot` in v begin. A stamp has at most
// kElapsedIntegerDigitsMax of them; the scan takes one more, since the byte before a stamp (the
// last of a command text or of an answer) may be a digit too, and which of the two it is only
// the pairing can tell. Fewer where v begins.
inline std::size_t StampDigitsStart(std::string_view v, std::size_t dot) {
  const std::size_t lowest = dot > kElapsedIntegerDigitsMax ? dot - kElapsedIntegerDigitsMax - 1 : 0;
  std::size_t start = dot;
  while (start > lowest && static_cast<unsigned char>(v[start - 1] - '0') <= 9) --start;
  return start;
}

// The stamp text of the record, with or without its first digit.
std::string StampOf(const RawRecord& record, bool drop_first);

// Whether bytes, the start of a file, begin as a RAW log does: a header line, then the start
// of a command record up to its "CMD," or nothing.
bool StartsAsRawLog(std::string_view bytes);

// The records read ahead, oldest first, in place: the pairing looks at most kLookahead + 2 ahead.
class RecordQueue {
 public:
  static constexpr std::size_t kCapacity = 128;
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  RawRecord& operator[](std::size_t j) { return ring_[(head_ + j) % kCapacity]; }
  RawRecord& back() { return (*this)[size_ - 1]; }
  // A place at the end, as the record last there left it: its text keeps its room.
  RawRecord& Append() { return ring_[(head_ + size_++) % kCapacity]; }
  void pop_front() {
    head_ = (head_ + 1) % kCapacity;
    --size_;
  }

 private:
  std::array<RawRecord, kCapacity> ring_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

class RawReader {
 public:
  RawReader(ByteSource& source, RunSink& sink) : buffer_(source), sink_(sink) {}
  // Reads the header line; the reason when this is no RAW log.
  std::optional<std::string> Start(std::string& header);
  // The record j places ahead, its text complete; null past the last.
  RawRecord* Peek(std::size_t j) {
    if (records_.size() < j + 2) ReadAhead(j);
    if (j >= records_.size() || !records_[j].text_complete) return nullptr;
    return &records_[j];
  }
  void Pop() { records_.pop_front(); }
  // Settles the first digit of record j (j >= 1 gives it to record j - 1's text when dropped).
  RawRecord& Resolve(std::size_t j, bool drop_first) {
    RawRecord& record = records_[j];
    if (drop_first) {
      if (j > 0) records_[j - 1].AppendToText(record.digit_bytes[0]);
      std::memmove(record.digit_bytes.data(), record.digit_bytes.data() + 1, record.digit_count - 1);
      --record.digit_count;
      ++record.offset;
    }
    record.may_drop_first = false;
    // The digits are an elapsed integer part (at most 12) and the tail's decimals digits, as the
    // reading of the record checked.
    std::int64_t seconds = 0;
    for (const char c : record.Digits()) seconds = seconds * 10 + (c - '0');
    record.elapsed_us = seconds * 1000000 + StampDecimalsUs(record.tail.data());
    return record;
  }
  std::uint64_t Offset() const { return buffer_.Offset(); }

 private:
  void ReadAhead(std::size_t j);
  // Inline, as CloseLast: they run for every record.
  [[gnu::always_inline]] bool ParseNext();
  bool EndsWithHeader(std::string_view region) const {
    // The header line ends in a line feed, a command text almost never.
    return !region.empty() && region.back() == '\n' && region.ends_with(header_line_);
  }
  [[gnu::always_inline]] void CloseLast(std::string_view region);
  // The first n bytes in view hold no record: the open record's text ends in them, the rest
  // is a finding.
  void SkipUnreadable(std::size_t n);
  void Unreadable(std::uint64_t offset, std::uint64_t bytes);
  void Finish();
  StreamBuffer buffer_;
  RunSink& sink_;
  std::string header_line_;
  RecordQueue records_;
  StampTails tails_;
  bool ended_ = false;
  std::uint32_t connection_ = 0;
};

}  // namespace vor::report
