#pragma once
// The exchange log of a connection, read row by row: for each command record, when its last
// byte left and when the first and the last byte of its answer came, on the counter of the BIN
// log's stamps. Lines that are no row are findings with their offset, and reading goes on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "byte_source.h"
#include "log/exchange_columns.h"

namespace vor::report {

// The window's list holds at most this many lines.
constexpr std::uint32_t kListIndexMax = 2000;

using vor::kExchangeColumns;

enum class ExchangeIssueKind {
  kBadRow,           // a line that is no row (bytes)
  kRecordBack,       // a row whose record number is not above the one before
  kCutLastRow,       // the last line has no line end (bytes)
  kSentBeforeStamp,  // a row sent before its record's stamp: of another connection
  kRowWithoutRecord, // a row whose record the logs do not hold
  kCount,
};
constexpr std::size_t kExchangeIssueKinds = static_cast<std::size_t>(ExchangeIssueKind::kCount);

struct ExchangeIssue {
  ExchangeIssueKind kind;
  std::uint64_t offset;
  std::uint64_t bytes = 0;
};

struct ExchangeHeader {
  std::uint64_t counter_hz = 0;
  std::optional<std::uint64_t> latency_timer_ms;  // none: "unknown"
};

struct ExchangeRow {
  std::uint32_t connection = 0;  // 0, then one more at each further header line
  std::uint64_t record = 0;      // from 1 within its connection
  std::uint32_t list_index = 0;  // from 1; 0 for a manual send
  std::uint64_t sent_ns = 0;
  std::uint64_t first_byte_ns = 0, last_byte_ns = 0;  // when answer_bytes > 0
  std::uint64_t answer_bytes = 0;
  std::uint64_t offset = 0;
};

// The counter's tick in ns, rounded up.
std::uint64_t ResolutionNs(const ExchangeHeader& header);

// The header line's fields, or none when the line is not the header.
std::optional<ExchangeHeader> ParseExchangeHeader(std::string_view line);

class ExchangeReader {
 public:
  ExchangeReader(ByteSource& source, std::function<void(const ExchangeIssue&)> on_issue);
  // Reads the header line; the reason when the file does not begin with one. An empty file
  // has no rows.
  std::optional<std::string> Start();
  const ExchangeHeader& Header() const { return header_; }
  // The next row in the file into row; false at its end.
  bool Next(ExchangeRow& row);
  std::uint64_t BytesRead() const { return offset_; }

 private:
  struct Line {
    std::string_view text;  // without its CR LF; only the first bytes of an overlong one
    std::uint64_t offset = 0;
    std::uint64_t length = 0;  // with its line end
    bool lf = false;           // it has its LF
    bool ended = false;        // by CR LF
  };
  // The next line; false at the end.
  bool NextLine(Line& line);
  bool Fill();
  ByteSource& source_;
  std::function<void(const ExchangeIssue&)> on_issue_;
  ExchangeHeader header_;
  std::string buffer_;
  std::string carry_;  // a line across two reads
  std::size_t at_ = 0;
  std::uint64_t offset_ = 0;  // of buffer_[at_] in the file
  bool ended_ = false;
  std::uint32_t connection_ = 0;
  std::uint64_t last_record_ = 0;
};

}  // namespace vor::report
