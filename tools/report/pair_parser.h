#pragma once
// Reads the RAW and the BIN log of one connection together, once, front to back, in bounded
// memory: each command record of the RAW log is paired with the stamp of the BIN log that has
// the same elapsed and clock texts, and the bytes received between its stamp and the next are
// its answer. Bytes that only look like a stamp or a record do not pair.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "answer_window.h"
#include "byte_source.h"

namespace vor::report {

enum class IssueKind {
  kBytesBeforeFirstStamp,  // BIN: received before the first command's stamp (bytes)
  kSecondHeader,           // RAW: a reconnection within the same second continued the files
  kCutRawRecord,           // RAW: the last record ends inside its stamp (bytes)
  kCutBinStamp,            // BIN: the last stamp ends early (bytes)
  kRawWithoutStamp,        // RAW: a command record that the BIN log has no stamp for
  kStampWithoutRaw,        // BIN: a stamp after the last command record
  kUnreadableRaw,          // RAW: bytes that are no record, skipped (bytes)
  kCount,
};

struct Issue {
  IssueKind kind;
  std::uint64_t offset;    // in the file that the kind names
  std::uint64_t bytes = 0;  // for the kinds that say so
};

struct Command {
  std::uint64_t index = 0;
  std::uint64_t raw_offset = 0;
  std::optional<std::uint64_t> bin_offset;  // none: no stamp in the BIN log
  std::int64_t elapsed_us = 0;
  // Both valid during OnCommand only.
  std::string_view clock;  // "HH:MM:SS"
  std::string_view text;   // the command text, stored form
  std::uint32_t connection = 0;  // 0, then one more at each further header line
  const AnswerWindow* answer = nullptr;  // null when there is no stamp
};

class RunSink {
 public:
  virtual ~RunSink() = default;
  virtual void OnCommand(const Command& command) = 0;
  virtual void OnIssue(const Issue& issue) = 0;
  // Received bytes that belong to no command's window (before the first stamp, after a stamp
  // without a command record).
  virtual void OnStrayBytes(std::uint64_t bytes) = 0;
};

struct PairFigures {
  std::string header;  // the RAW log's header line as stored, without its line end
  std::uint64_t raw_bytes = 0;
  std::uint64_t bin_bytes = 0;
};

// Returns the reason, with its offset, when the RAW source is no RAW log of the program.
// answer_kept: how many of each answer's first bytes the sink gets whole (at least a preview).
std::optional<std::string> ParseLogPair(ByteSource& raw, ByteSource& bin, RunSink& sink,
                                        PairFigures& figures,
                                        std::size_t answer_kept = kAnswerPreviewSize);

}  // namespace vor::report
