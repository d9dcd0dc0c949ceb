#include "exchange_log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

namespace vor::report {
namespace {

// A row is far shorter; a longer line is no row, and only its start is kept.
constexpr std::size_t kLineMax = 256;
constexpr std::size_t kChunk = std::size_t{1} << 16;

// Digits only, of at most 19 so that they fit.
std::optional<std::uint64_t> Number(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t v = 0;
  for (const char c : text) {
    const auto digit = static_cast<unsigned>(c - '0');
    if (digit > 9) return std::nullopt;
    v = v * 10 + digit;
  }
  return v;
}

constexpr std::size_t kRowFields = 6;
constexpr std::uint64_t kOnes = 0x0101010101010101;

// The value of 8 digits, '0' taken off each, the first in the lowest byte.
std::uint64_t EightDigits(std::uint64_t d) {
  d = d * 10 + (d >> 8);
  return (((d & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((d >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
}

// The number the digits from p on spell (modulo 2^64), p moved past them: 8 bytes at a time
// where 8 are left, since a row is nearly all digits.
std::uint64_t Digits(const char*& p, const char* end) {
  static constexpr std::uint64_t kTens[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  std::uint64_t value = 0;
  while (end - p >= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, 8);
    // A borrow or carry runs only from a byte that is no digit up to those after it.
    const std::uint64_t d = bytes - '0' * kOnes;
    const std::uint64_t no_digit = (d | (d + 0x76 * kOnes)) & (0x80 * kOnes);
    const int n = no_digit == 0 ? 8 : std::countr_zero(no_digit) / 8;
    if (n == 0) return value;
    value = value * kTens[n] + EightDigits(d << (8 * (8 - n)));
    p += n;
    if (n < 8) return value;
  }
  while (p != end && static_cast<unsigned>(*p - '0') <= 9) value = value * 10 + static_cast<unsigned>(*p++ - '0');
  return value;
}

// The fields of the row that begins at p, without its connection and offset, into row; the end
// of its last field, or null when the bytes are no row's. One pass over the bytes: a row for
// every command, as many as the logs' records.
const char* ParseFields(const char* p, const char* const end, ExchangeRow& row) {
  std::array<std::uint64_t, kRowFields> v{};
  std::array<bool, kRowFields> given{};
  for (std::size_t field = 0; field < kRowFields; ++field) {
    const char* const start = p;
    std::uint64_t value = Digits(p, end);
    if (p - start > 19) return nullptr;  // more than fits
    v[field] = value;
    given[field] = p != start;
    if (field + 1 < kRowFields) {
      if (p == end || *p != ',') return nullptr;
      ++p;
    }
  }
  enum { kRecord, kListIndex, kSent, kFirst, kLast, kAnswer };
  if (!given[kRecord] || v[kRecord] == 0 || !given[kSent] || !given[kAnswer] ||
      (given[kListIndex] && (v[kListIndex] == 0 || v[kListIndex] > kListIndexMax))) {
    return nullptr;
  }
  row.record = v[kRecord];
  row.list_index = static_cast<std::uint32_t>(v[kListIndex]);
  row.sent_ns = v[kSent];
  row.answer_bytes = v[kAnswer];
  if (row.answer_bytes == 0) {
    if (given[kFirst] || given[kLast]) return nullptr;
    row.first_byte_ns = 0;
    row.last_byte_ns = 0;
    return p;
  }
  // The answer's bytes were read after the command's last byte left, in their order.
  if (!given[kFirst] || !given[kLast] || v[kFirst] < v[kSent] || v[kLast] < v[kFirst]) return nullptr;
  row.first_byte_ns = v[kFirst];
  row.last_byte_ns = v[kLast];
  return p;
}

// Whether the line is a row, then in row.
bool ParseRow(std::string_view line, ExchangeRow& row) {
  const char* const end = line.data() + line.size();
  return ParseFields(line.data(), end, row) == end;
}

}  // namespace

std::uint64_t ResolutionNs(const ExchangeHeader& header) {
  if (header.counter_hz == 0) return 1;  // an empty exchange log: no header, no times
  const double tick_ns = 1e9 / static_cast<double>(header.counter_hz);
  return static_cast<std::uint64_t>(std::ceil(tick_ns));
}

std::optional<ExchangeHeader> ParseExchangeHeader(std::string_view line) {
  const std::string_view columns = kExchangeColumns;
  if (!line.starts_with(columns)) return std::nullopt;
  line.remove_prefix(columns.size());
  constexpr std::string_view kHz = ",counter_hz=";
  constexpr std::string_view kLatency = ",latency_timer_ms=";
  if (!line.starts_with(kHz)) return std::nullopt;
  line.remove_prefix(kHz.size());
  const std::size_t latency = line.find(kLatency);
  if (latency == std::string_view::npos) return std::nullopt;
  ExchangeHeader header;
  const auto hz = Number(line.substr(0, latency));
  if (!hz || *hz == 0) return std::nullopt;
  header.counter_hz = *hz;
  const std::string_view timer = line.substr(latency + kLatency.size());
  if (timer != "unknown") {
    header.latency_timer_ms = Number(timer);
    if (!header.latency_timer_ms) return std::nullopt;
  }
  return header;
}

ExchangeReader::ExchangeReader(ByteSource& source, std::function<void(const ExchangeIssue&)> on_issue)
    : source_(source), on_issue_(std::move(on_issue)) {}

bool ExchangeReader::Fill() {
  if (ended_) return false;
  if (at_ > 0) {
    buffer_.erase(0, at_);
    at_ = 0;
  }
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kChunk);
  const std::size_t n = source_.Read(buffer_.data() + had, kChunk);
  buffer_.resize(had + n);
  if (n == 0) ended_ = true;
  return n > 0;
}

bool ExchangeReader::NextLine(Line& line) {
  line = Line{{}, offset_, 0, false, false};
  // A line wholly in the buffer is looked at in place; one across a read is put together.
  bool carried = false;
  carry_.clear();
  for (;;) {
    const std::string_view rest = std::string_view(buffer_).substr(at_);
    const std::size_t lf = rest.find('\n');
    const std::size_t take = lf == std::string_view::npos ? rest.size() : lf + 1;
    if (lf != std::string_view::npos && !carried) {
      line.text = rest.substr(0, take);
    } else if (carry_.size() <= kLineMax) {
      carry_.append(rest.substr(0, std::min(take, kLineMax + 1)));
      carried = true;
    }
    line.length += take;
    at_ += take;
    offset_ += take;
    if (lf != std::string_view::npos) {
      line.lf = true;
      break;
    }
    if (!Fill()) {
      if (line.length == 0) return false;
      break;
    }
  }
  if (carried) line.text = carry_;
  if (line.text.size() > kLineMax) {
    line.text = line.text.substr(0, kLineMax + 1);  // no row: ended stays false
  } else if (line.lf) {
    line.text.remove_suffix(1);
    line.ended = line.text.ends_with('\r');
    if (line.ended) line.text.remove_suffix(1);
  }
  return true;
}

std::optional<std::string> ExchangeReader::Start() {
  Line line;
  if (!NextLine(line)) return std::nullopt;
  const auto header = line.ended ? ParseExchangeHeader(line.text) : std::nullopt;
  if (!header) return "交換ログの見出し行 (" + std::string(kExchangeColumns) + ",counter_hz=…) で始まっていません";
  header_ = *header;
  return std::nullopt;
}

bool ExchangeReader::Next(ExchangeRow& row) {
  // A row wholly in the buffer, well formed and after the one before, is read in place; any
  // other line line by line below.
  const char* const at = buffer_.data() + at_;
  const char* const end = buffer_.data() + buffer_.size();
  const char* const fields_end = ParseFields(at, end, row);
  if (fields_end != nullptr && end - fields_end >= 2 && fields_end[0] == '\r' && fields_end[1] == '\n' &&
      row.record > last_record_) {
    const auto length = static_cast<std::size_t>(fields_end + 2 - at);
    last_record_ = row.record;
    row.connection = connection_;
    row.offset = offset_;
    at_ += length;
    offset_ += length;
    return true;
  }
  Line line;
  while (NextLine(line)) {
    if (!line.lf) {
      // The last line without its line end: cut while it was written.
      on_issue_({ExchangeIssueKind::kCutLastRow, line.offset, line.length});
      continue;
    }
    if (line.ended && ParseExchangeHeader(line.text)) {
      // A reconnection within the same second continued the file.
      ++connection_;
      last_record_ = 0;
      continue;
    }
    if (!line.ended || !ParseRow(line.text, row)) {
      on_issue_({ExchangeIssueKind::kBadRow, line.offset, line.length});
      continue;
    }
    if (row.record <= last_record_) {
      on_issue_({ExchangeIssueKind::kRecordBack, line.offset, line.length});
      continue;
    }
    last_record_ = row.record;
    row.connection = connection_;
    row.offset = line.offset;
    return true;
  }
  return false;
}

}  // namespace vor::report
