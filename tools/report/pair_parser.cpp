#include "pair_parser.h"

#include <cstring>

#include "log/record_format.h"
#include "raw_reader.h"

namespace vor::report {
namespace {

// Records looked for ahead when a stamp is not the next record's: the BIN log lost some.
constexpr std::size_t kLookahead = 64;
static_assert(kLookahead + 2 <= RecordQueue::kCapacity, "the records looked at fit the queue");
constexpr std::size_t kStampMax = kElapsedIntegerDigitsMax + kStampTailSize;
// A stamp's integer digits and the one digit before them that may be the answer's.
constexpr std::size_t kStampDigitsMax = kElapsedIntegerDigitsMax + 1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The comparisons of a few bytes that every stamp takes, without a call.
bool EndsWith(std::string_view bytes, std::string_view suffix) {
  if (suffix.size() > bytes.size()) return false;
  const char* const at = bytes.data() + bytes.size() - suffix.size();
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (at[i] != suffix[i]) return false;
  }
  return true;
}

bool SameTail(const char* a, const char* b) {
  static_assert(kStampTailSize == 2 * sizeof(std::uint64_t) + 1, "a tail is two words and a comma");
  std::uint64_t wa[2];
  std::uint64_t wb[2];
  std::memcpy(wa, a, sizeof wa);
  std::memcpy(wb, b, sizeof wb);
  return wa[0] == wb[0] && wa[1] == wb[1] && a[2 * sizeof(std::uint64_t)] == b[2 * sizeof(std::uint64_t)];
}

class Pairer {
 public:
  Pairer(ByteSource& raw, ByteSource& bin, RunSink& sink) : raw_(raw, sink), bin_(bin), sink_(sink) {}
  std::optional<std::string> Run(PairFigures& figures);
  void KeepAnswers(std::size_t n) { answer_.KeepUpTo(n); }

 private:
  // kBeforeFirstStamp: received bytes are stray until the first record's stamp.
  // kInAnswerWindow: record 0 of the RAW reader has its stamp; the bytes up to the next
  //   record's stamp are its answer.
  // kAfterLastRecord: no later record has a stamp; the rest of the BIN log ends the answer.
  // kDraining: the records left have no stamp.
  enum class Phase { kBeforeFirstStamp, kInAnswerWindow, kAfterLastRecord, kDraining, kDone };
  Phase BeforeFirstStamp();
  Phase InAnswerWindow();
  Phase AfterLastRecord();
  void Drain();
  // Emits the next n records as ones the BIN log has no stamp for.
  void EmitWithoutStamp(std::size_t n);
  struct Found {
    std::size_t ahead;  // records passed over before the one paired
    std::uint64_t offset;
  };
  // How the BIN bytes before a stamp tail (the digits at their end) can be the record's stamp:
  // none, or dropping its first digit or not.
  // Inline, as NextStampTail: they run for every stamp.
  [[gnu::always_inline]] std::optional<bool> Match(const RawRecord& record, std::string_view digits,
                                                   const char* tail) const;
  // Match of a record that the BIN log has no stamp for: its own digits decide.
  bool DropOfOwn(const RawRecord& record) const {
    return Match(record, record.Digits(), record.tail.data()).value_or(false);
  }
  // The next ".dddddd,HH:MM:SS," in the BIN log's view at or after from, reading on as needed;
  // the bytes that can no longer be a stamp's digits go to window. None at the end of the log.
  [[gnu::always_inline]] std::optional<std::size_t> NextStampTail(AnswerWindow& window, std::size_t& from);
  // Scans the BIN log for the stamp of a record from `first` on; the bytes passed go to window.
  std::optional<Found> Scan(AnswerWindow& window, std::size_t first);
  // After the last record: a stamp later than it is one whose record the RAW log lost.
  bool ScanStampWithoutRecord(AnswerWindow& window);
  void Consume(AnswerWindow& window, std::size_t n);
  void EndOfBin(AnswerWindow& window, const RawRecord* next);
  void Emit(const RawRecord& record, std::optional<std::uint64_t> bin_offset,
            const AnswerWindow* answer);
  void Settle(std::size_t j, bool drop);

  RawReader raw_;
  StreamBuffer bin_;
  StampTails tails_;
  RunSink& sink_;
  AnswerWindow answer_;
  AnswerWindow stray_;
  std::uint64_t index_ = 0;
  std::int64_t last_us_ = -1;
  std::uint32_t last_connection_ = 0;
  std::optional<std::uint64_t> stamp_;  // BIN offset of record 0's stamp
};

void Pairer::Settle(std::size_t j, bool drop) {
  const RawRecord& record = raw_.Resolve(j, drop);
  last_us_ = record.elapsed_us;
  last_connection_ = record.connection;
}

inline std::optional<bool> Pairer::Match(const RawRecord& record, std::string_view digits,
                                         const char* tail) const {
  if (!SameTail(tail, record.tail.data())) return std::nullopt;
  const bool whole = EndsWith(digits, record.Digits());
  const bool shorter = record.may_drop_first && EndsWith(digits, record.Digits().substr(1));
  if (!shorter) return whole ? std::optional<bool>(false) : std::nullopt;
  if (!whole) return true;
  // Both read alike: the shorter stamp unless it goes back in time within one connection.
  const std::int64_t short_us =
      ElapsedMicros(StampOf(record, true).substr(0, record.digit_count + kElapsedDecimals))
          .value_or(0);
  return !(record.connection == last_connection_ && short_us < last_us_);
}

void Pairer::Consume(AnswerWindow& window, std::size_t n) {
  window.Add(bin_.View().substr(0, n));
  bin_.Advance(n);
}

inline std::optional<std::size_t> Pairer::NextStampTail(AnswerWindow& window, std::size_t& from) {
  for (;;) {
    const std::string_view v = bin_.View();
    const void* hit = from < v.size() ? std::memchr(v.data() + from, '.', v.size() - from) : nullptr;
    const std::size_t dot = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - v.data())
                                : v.size();
    if (dot + kStampTailSize > v.size()) {
      if (bin_.Ended()) return std::nullopt;
      // Keep what can still be a stamp's digits.
      const std::size_t keep = dot > kStampMax ? dot - kStampMax : 0;
      Consume(window, keep);
      from = dot - keep;
      bin_.Fill(bin_.View().size() + 1);
      continue;
    }
    from = dot + 1;
    if (tails_.Is(v.data() + dot)) return dot;
  }
}

std::optional<Pairer::Found> Pairer::Scan(AnswerWindow& window, std::size_t first) {
  std::size_t from = 0;
  while (const std::optional<std::size_t> tail_at = NextStampTail(window, from)) {
    const std::size_t dot = *tail_at;
    const std::string_view v = bin_.View();
    // Only the end of these bytes is compared with a record's digits, which are digits.
    const std::size_t start = dot > kStampDigitsMax ? dot - kStampDigitsMax : 0;
    const std::string_view digits = v.substr(start, dot - start);
    for (std::size_t j = first; j < first + kLookahead; ++j) {
      const RawRecord* record = raw_.Peek(j);
      if (record == nullptr) break;  // no record after it either
      const std::optional<bool> drop = Match(*record, digits, v.data() + dot);
      if (!drop) continue;
      const std::size_t length = record->digit_count - (*drop ? 1 : 0);
      for (std::size_t lost = first; lost < j; ++lost) Settle(lost, DropOfOwn(*raw_.Peek(lost)));
      Settle(j, *drop);
      Consume(window, dot - length);
      const std::uint64_t offset = bin_.Offset();
      bin_.Advance(length + kStampTailSize);
      return Found{j - first, offset};
    }
  }
  return std::nullopt;
}

bool Pairer::ScanStampWithoutRecord(AnswerWindow& window) {
  std::size_t from = 0;
  while (const std::optional<std::size_t> tail_at = NextStampTail(window, from)) {
    const std::size_t dot = *tail_at;
    const std::string_view v = bin_.View();
    const std::size_t start = StampDigitsStart(v, dot);
    // Of the digits, the fewest that still make a time not before the last record's.
    for (std::size_t s = dot; s-- > start;) {
      const std::string elapsed(v.substr(s, dot - s + 1 + kElapsedDecimals));
      const std::optional<std::int64_t> us = ElapsedMicros(elapsed);
      if (!us || *us < last_us_) continue;
      Consume(window, s);
      sink_.OnIssue({IssueKind::kStampWithoutRaw, bin_.Offset()});
      bin_.Advance(dot - s + kStampTailSize);
      last_us_ = *us;
      return true;
    }
  }
  return false;
}

void Pairer::EndOfBin(AnswerWindow& window, const RawRecord* next) {
  const std::string_view rest = bin_.View();
  std::size_t cut = rest.size();
  for (std::size_t x = rest.size() > kStampMax ? rest.size() - kStampMax : 0; x < rest.size(); ++x) {
    const std::string_view part = rest.substr(x);
    const bool expected =
        next != nullptr && (StampOf(*next, false).starts_with(part) ||
                            (next->may_drop_first && StampOf(*next, true).starts_with(part)));
    const bool stamp_like = next == nullptr && (x == 0 || !IsDigit(rest[x - 1])) &&
                            IsStampStart(part) && part.find('.') != std::string_view::npos;
    if (expected || stamp_like) {
      cut = x;
      break;
    }
  }
  Consume(window, cut);
  if (cut < rest.size()) sink_.OnIssue({IssueKind::kCutBinStamp, bin_.Offset(), rest.size() - cut});
  bin_.Advance(bin_.View().size());
}

void Pairer::Emit(const RawRecord& record, std::optional<std::uint64_t> bin_offset,
                  const AnswerWindow* answer) {
  Command command;
  command.index = index_++;
  command.raw_offset = record.offset;
  command.bin_offset = bin_offset;
  command.elapsed_us = record.elapsed_us;
  command.clock = record.Tail().substr(1 + kElapsedDecimals + 1, kClockTextSize);
  command.text = record.Text();
  command.connection = record.connection;
  command.answer = answer;
  if (!bin_offset) sink_.OnIssue({IssueKind::kRawWithoutStamp, record.offset});
  sink_.OnCommand(command);
}

// The pairing walks the two logs in four phases, each a method that returns the next one.
Pairer::Phase Pairer::BeforeFirstStamp() {
  if (raw_.Peek(0) == nullptr) {
    // No record at all: every stamp is one whose record the RAW log lost.
    while (ScanStampWithoutRecord(stray_)) {
    }
    EndOfBin(stray_, nullptr);
    return Phase::kDone;
  }
  const std::optional<Found> found = Scan(stray_, 0);
  if (!found) {
    // No stamp of any record: every byte is stray, every record without a stamp.
    EndOfBin(stray_, raw_.Peek(0));
    return Phase::kDraining;
  }
  if (stray_.Size() > 0) sink_.OnIssue({IssueKind::kBytesBeforeFirstStamp, 0, stray_.Size()});
  EmitWithoutStamp(found->ahead);
  stamp_ = found->offset;
  return Phase::kInAnswerWindow;
}

Pairer::Phase Pairer::InAnswerWindow() {
  answer_.Clear();
  const std::optional<Found> found = raw_.Peek(1) != nullptr ? Scan(answer_, 1) : std::nullopt;
  if (!found) return Phase::kAfterLastRecord;
  answer_.Close();
  Emit(*raw_.Peek(0), stamp_, &answer_);
  raw_.Pop();
  EmitWithoutStamp(found->ahead);
  stamp_ = found->offset;
  return Phase::kInAnswerWindow;
}

// The BIN log holds no stamp of a later record: the rest of it is the answer of the record in
// hand, up to a stamp whose record the RAW log lost.
Pairer::Phase Pairer::AfterLastRecord() {
  const RawRecord* next = raw_.Peek(1);
  const bool stamp_without_record = next == nullptr && ScanStampWithoutRecord(answer_);
  if (stamp_without_record) {
    while (ScanStampWithoutRecord(stray_)) {
    }
  }
  EndOfBin(stamp_without_record ? stray_ : answer_, next);
  answer_.Close();
  Emit(*raw_.Peek(0), stamp_, &answer_);
  raw_.Pop();
  return Phase::kDraining;
}

// The records left have no stamp in the BIN log.
void Pairer::Drain() {
  while (raw_.Peek(0) != nullptr) EmitWithoutStamp(1);
}

void Pairer::EmitWithoutStamp(std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const RawRecord* record = raw_.Peek(0);
    Settle(0, DropOfOwn(*record));
    Emit(*record, std::nullopt, nullptr);
    raw_.Pop();
  }
}

std::optional<std::string> Pairer::Run(PairFigures& figures) {
  if (auto error = raw_.Start(figures.header)) return error;
  bin_.Fill(1);
  for (Phase phase = Phase::kBeforeFirstStamp; phase != Phase::kDone;) {
    switch (phase) {
      case Phase::kBeforeFirstStamp: phase = BeforeFirstStamp(); break;
      case Phase::kInAnswerWindow: phase = InAnswerWindow(); break;
      case Phase::kAfterLastRecord: phase = AfterLastRecord(); break;
      case Phase::kDraining: Drain(); phase = Phase::kDone; break;
      case Phase::kDone: break;
    }
  }
  stray_.Close();
  if (stray_.Size() > 0) sink_.OnStrayBytes(stray_.Size());
  figures.raw_bytes = raw_.Offset();
  figures.bin_bytes = bin_.Offset();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseLogPair(ByteSource& raw, ByteSource& bin, RunSink& sink,
                                        PairFigures& figures, std::size_t answer_kept) {
  Pairer pairer(raw, bin, sink);
  pairer.KeepAnswers(answer_kept);
  return pairer.Run(figures);
}

}  // namespace vor::report
