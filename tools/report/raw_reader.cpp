#include "raw_reader.h"

#include <algorithm>
#include <cstring>

#include "log/record_format.h"
#include "log/stored_form.h"

namespace vor::report {
namespace {

constexpr std::size_t kHeaderMax = 1 << 16;
// Text and header lines between two records: far more than 257 bytes give as sent-bytes text.
constexpr std::size_t kRegionMax = 1 << 20;
constexpr std::string_view kRecordMark = ",CMD,";
static_assert(kRecordMark == ",CMD,", "FindMark looks for these bytes");
// The bytes of a record before its mark's end: integer digits (and the text's last), tail, mark.
constexpr std::size_t kRecordStartMax = kElapsedIntegerDigitsMax + 1 + kStampTailSize + 4;
constexpr std::size_t kMarkInTail = kStampTailSize - 1;  // the tail's last ',' starts the mark

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The next ",CMD," at or after from: found by its 'M', which a stamp never holds.
std::size_t FindMark(std::string_view v, std::size_t from) {
  constexpr std::size_t kM = 2;  // ",CMD," has its 'M' here
  for (std::size_t at = from + kM; at < v.size();) {
    const void* hit = std::memchr(v.data() + at, 'M', v.size() - at);
    if (hit == nullptr) break;
    const std::size_t m = static_cast<std::size_t>(static_cast<const char*>(hit) - v.data());
    if (m + 3 <= v.size() && v[m - 2] == ',' && v[m - 1] == 'C' && v[m + 1] == 'D' && v[m + 2] == ',') {
      return m - kM;
    }
    at = m + 1;
  }
  return std::string_view::npos;
}

// FirstForeignToken of a text whose bytes are not all single characters between blanks.
std::size_t FirstLongerToken(std::string_view text) {
  const char* const b = text.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (b[i] == ' ') continue;
    // A token: one character or a stored line feed, then a blank or the end.
    if (i + 1 == n || b[i + 1] == ' ') {
      ++i;
    } else if (b[i] == '\r' && b[i + 1] == '\n' && (i + 2 == n || b[i + 2] == ' ')) {
      i += 2;
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

// A cut record leaves the start of a stamp where a text can hold only a byte or a line feed.
[[gnu::always_inline]] inline std::size_t FirstForeignToken(std::string_view text) {
  // Mostly every second byte is a blank: then no token is longer than one character.
  std::size_t odd = 1;
  while (odd < text.size() && text[odd] == ' ') odd += 2;
  return odd >= text.size() ? std::string_view::npos : FirstLongerToken(text);
}

// IsElapsedIntegerPart of bytes known to be digits.
bool IsIntegerPartOfDigits(std::string_view digits) {
  return !digits.empty() && digits.size() <= kElapsedIntegerDigitsMax &&
         (digits[0] != '0' || digits.size() == 1);
}

bool StartsWithRecord(std::string_view bytes) {
  std::size_t digits = 0;
  while (digits < bytes.size() && IsDigit(bytes[digits])) ++digits;
  return IsStampStart(bytes.substr(0, digits + kStampTailSize + kCommandMarker.size()));
}

}  // namespace

bool StartsAsRawLog(std::string_view bytes) {
  const std::size_t end = bytes.find(kStoredLineFeed);
  if (end == std::string_view::npos || end > kHeaderMax) return false;
  const std::string_view rest = bytes.substr(end + kStoredLineFeed.size());
  std::size_t digits = 0;
  while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
  // A whole command record's start, which a BIN log's stamp is not.
  return rest.empty() ||
         (IsElapsedIntegerPart(rest.substr(0, digits)) &&
          rest.size() >= digits + kStampTailSize + kCommandMarker.size() &&
          IsStampTail(rest.data() + digits) &&
          rest.substr(digits + kStampTailSize).starts_with(kCommandMarker));
}

std::string StampOf(const RawRecord& record, bool drop_first) {
  return std::string(record.Digits().substr(drop_first ? 1 : 0)).append(record.Tail());
}

std::optional<std::string> RawReader::Start(std::string& header) {
  std::size_t end = std::string_view::npos;
  for (;;) {
    const std::string_view v = buffer_.View();
    end = v.find(kStoredLineFeed);
    if (end != std::string_view::npos || buffer_.Ended() || v.size() > kHeaderMax) break;
    buffer_.Fill(v.size() + 1);
  }
  if (end == std::string_view::npos || end > kHeaderMax) {
    return std::string("RAWログの見出し行がありません (offset 0)");
  }
  header.assign(buffer_.View().substr(0, end));
  header_line_ = header + std::string(kStoredLineFeed);
  buffer_.Advance(end + kStoredLineFeed.size());
  // As many bytes as a record's start or a repeated header line has, however the log comes in.
  const std::string_view first = buffer_.Fill(
      std::max(header_line_.size(), kElapsedIntegerDigitsMax + kStampTailSize + kCommandMarker.size()));
  if (!first.empty() && !first.starts_with(header_line_) && !StartsWithRecord(first)) {
    return "RAWログのコマンド記録ではありません (offset " + std::to_string(buffer_.Offset()) + ")";
  }
  return std::nullopt;
}

void RawReader::ReadAhead(std::size_t j) {
  while (records_.size() < j + 2 && ParseNext()) {
  }
}

inline void RawReader::CloseLast(std::string_view region) {
  if (EndsWithHeader(region)) {
    sink_.OnIssue({IssueKind::kSecondHeader, buffer_.Offset() + region.size() - header_line_.size()});
    region.remove_suffix(header_line_.size());
    ++connection_;
  }
  const bool open = !records_.empty() && !records_.back().text_complete;
  if (open) {
    // A text is single characters between blanks: from the first longer token on (its first
    // character may still be the text's last) the bytes are no record's.
    const std::size_t foreign = FirstForeignToken(region);
    const std::size_t text = foreign == std::string_view::npos ? region.size() : foreign + 1;
    records_.back().SetText(region.substr(0, text));
    records_.back().text_complete = true;
    Unreadable(buffer_.Offset() + text, region.size() - text);
  } else {
    Unreadable(buffer_.Offset(), region.size());
  }
}

inline bool RawReader::ParseNext() {
  if (ended_) return false;
  std::size_t from = 0;
  for (;;) {
    std::string_view v = buffer_.View();
    const std::size_t mark = FindMark(v, from);
    if (mark == std::string_view::npos) {
      if (buffer_.Ended()) {
        Finish();
        return false;
      }
      if (v.size() > kRegionMax) {
        // No record this far: what cannot begin one is a finding, and reading goes on.
        SkipUnreadable(v.size() - kRecordStartMax);
        v = buffer_.View();
      }
      from = v.size() > kRecordMark.size() ? v.size() - kRecordMark.size() : 0;
      buffer_.Fill(v.size() + 1);
      continue;
    }
    from = mark + 1;
    if (mark < kMarkInTail + 1 || !tails_.Is(v.data() + mark - kMarkInTail)) continue;
    const std::size_t dot = mark - kMarkInTail;
    const std::size_t start = StampDigitsStart(v, dot);
    std::string_view digits = v.substr(start, dot - start);
    const std::string_view region = v.substr(0, start);
    const bool open = !records_.empty() && !records_.back().text_complete;
    const bool long_ok = IsIntegerPartOfDigits(digits);
    // The first digit can be the text's own only as its last token, after a blank or alone (so
    // not after a header line, which ends in a line feed).
    const bool short_ok = open && digits.size() >= 2 && (region.empty() || region.back() == ' ') &&
                          IsIntegerPartOfDigits(digits.substr(1));
    if (!long_ok && !short_ok) continue;
    const std::uint64_t offset = buffer_.Offset() + start + (long_ok ? 0 : 1);
    CloseLast(region);
    if (!long_ok) {  // the first digit is the text's: no stamp starts with it
      records_.back().AppendToText(digits[0]);
      digits.remove_prefix(1);
    }
    RawRecord& record = records_.Append();
    record.offset = offset;
    record.may_drop_first = long_ok && short_ok;
    // Whole arrays: the tail follows the digits in v, and copies of a known size cost little.
    std::memcpy(record.digit_bytes.data(), digits.data(), record.digit_bytes.size());
    record.digit_count = digits.size();
    std::memcpy(record.tail.data(), v.data() + dot, kStampTailSize);
    record.ClearText();
    record.text_complete = false;
    record.connection = connection_;
    record.elapsed_us = 0;
    buffer_.Advance(mark + kRecordMark.size());
    return true;
  }
}

void RawReader::SkipUnreadable(std::size_t n) {
  const std::string_view region = buffer_.View().substr(0, n);
  std::size_t text = 0;
  if (!records_.empty() && !records_.back().text_complete) {
    // The open record's text ends where no sent-bytes text can go on.
    const std::size_t foreign = FirstForeignToken(region);
    text = foreign == std::string_view::npos ? std::min(region.size(), kRegionMax) : foreign + 1;
    records_.back().SetText(region.substr(0, text));
    records_.back().text_complete = true;
  }
  Unreadable(buffer_.Offset() + text, n - text);
  buffer_.Advance(n);
}

void RawReader::Unreadable(std::uint64_t offset, std::uint64_t bytes) {
  if (bytes == 0) return;
  sink_.OnIssue({IssueKind::kUnreadableRaw, offset, bytes});
}

void RawReader::Finish() {
  ended_ = true;
  std::string_view region = buffer_.View();
  const bool open = !records_.empty() && !records_.back().text_complete;
  std::size_t cut = std::string_view::npos;
  const std::string_view text = EndsWithHeader(region)
                                    ? region.substr(0, region.size() - header_line_.size())
                                    : region;
  const std::size_t foreign = open ? FirstForeignToken(text) : (text.empty() ? text.npos : 0);
  if (foreign != std::string_view::npos) {
    // A digit after a blank may still be the text's last byte.
    if (open && foreign + 1 < text.size() && IsDigit(text[foreign]) &&
        IsStampStart(text.substr(foreign + 1))) {
      cut = foreign + 1;
    } else if (IsStampStart(text.substr(foreign))) {
      cut = foreign;
    }
    if (cut == text.npos) {
      cut = foreign;
      Unreadable(buffer_.Offset() + foreign, text.size() - foreign);
    } else {
      sink_.OnIssue({IssueKind::kCutRawRecord, buffer_.Offset() + cut, text.size() - cut});
    }
    region = region.substr(0, cut);
  }
  CloseLast(region);
  buffer_.Advance(buffer_.View().size());
}

}  // namespace vor::report
