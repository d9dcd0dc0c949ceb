/*
 * Walks the exchange rows and the command records side by side, both in ascending order of
 * connection and record, and gathers response times from the pairs. OnCommand reports rows that
 * lie before the command, takes the row that matches and leaves a later one waiting in ahead_.
 * Take adds a pair's times to the distributions of the run and of its list line. Finish comes
 * after the last command: it reports the rows left over and turns the distributions into
 * quantiles, bars and flags.
 */
#include "exchange_join.h"

#include <algorithm>

namespace vor::report {
namespace {

// Response times spread over milliseconds by the nanosecond: counted in place over a window
// that takes such a spread in steps of a few ns, and by hash only the few beyond it, so that the
// steps widen until the window holds nearly all. Per line of the list (up to 2000 of them) a
// smaller window.
constexpr std::size_t kRunDense = std::size_t{1} << 16;
constexpr std::size_t kRunDistinctMax = std::size_t{1} << 14;
constexpr std::size_t kLineDense = 2048;
constexpr std::size_t kLineDistinctMax = 1024;
constexpr double kQuantiles[4] = {0.5, 0.9, 0.99, 1.0};
// A stamp prints whole microseconds, rounded: the moment it stands for may be half of one before.
constexpr std::uint64_t kStampRoundingNs = 500;

ResponseTimes TimesOf(const CountedValues& values, std::uint64_t n) {
  ResponseTimes t;
  t.count = n;
  for (std::size_t q = 0; q < 4; ++q) t.ns[q] = ValueAtRank(values, n, kQuantiles[q]);
  return t;
}

}  // namespace

std::uint64_t ResponseSummary::Findings() const {
  std::uint64_t n = 0;
  for (const IssueTally& t : issues) n += t.count;
  return n;
}

std::string ResponseSummary::ListError() const {
  for (const IssueTally& t : issues) {
    if (!t.all.Error().empty()) return t.all.Error();
  }
  return {};
}

ExchangeJoin::LineTimes::LineTimes() : first(kLineDense, kLineDistinctMax), last(kLineDense, kLineDistinctMax) {}

ExchangeJoin::ExchangeJoin(ExchangeReader& reader)
    : reader_(reader),
      resolution_ns_(vor::report::ResolutionNs(reader.Header())),
      first_(kRunDense, kRunDistinctMax),
      last_(kRunDense, kRunDistinctMax) {
  s_.header = reader.Header();
  // Indexed directly by a row's list_index, which must therefore not exceed kListIndexMax; a
  // line's distributions are allocated only at its first joined row.
  lines_.resize(kListIndexMax + 1);
}

void ExchangeJoin::OnExchangeIssue(const ExchangeIssue& issue) {
  s_.issues[static_cast<std::size_t>(issue.kind)].Add(issue.offset, issue.bytes);
}

void ExchangeJoin::Take(const ExchangeRow& row) {
  ++s_.joined;
  std::unique_ptr<LineTimes>& line = lines_[row.list_index];
  if (!line) line = std::make_unique<LineTimes>();
  ++line->rows;
  // A row without an answer still counts as joined and in its line's rows, but adds no times.
  if (row.answer_bytes == 0) return;
  ++s_.answered;
  // The subtraction is unsigned, so an answered row must not have its bytes stamped before
  // sent_ns.
  const std::uint64_t first = row.first_byte_ns - row.sent_ns;
  const std::uint64_t last = row.last_byte_ns - row.sent_ns;
  first_.Add(first);
  last_.Add(last);
  line->first.Add(first);
  line->last.Add(last);
}

void ExchangeJoin::ReadAhead() {
  if (ahead_ || rows_ended_) return;
  // The slot not held by current_ is filled, so the pointer from Current() stays good until the
  // next OnCommand or Finish.
  ExchangeRow* const free = current_ == &rows_[0] ? &rows_[1] : &rows_[0];
  if (reader_.Next(*free)) {
    ahead_ = free;
  } else {
    rows_ended_ = true;
  }
}

void ExchangeJoin::OnCommand(const Command& c) {
  ++s_.records;
  // Records are numbered from 1 again in each connection, to match the rows' own numbers.
  if (c.connection != connection_) {
    connection_ = c.connection;
    record_ = 0;
  }
  ++record_;
  current_ = nullptr;
  const auto before = [&](const ExchangeRow& row) {
    return row.connection < connection_ || (row.connection == connection_ && row.record < record_);
  };
  // With the command at connection 2, record 1, a waiting row of connection 1, record 9 can no
  // longer find its record and is reported.
  for (;;) {
    ReadAhead();
    if (!ahead_ || !before(*ahead_)) break;
    OnExchangeIssue({ExchangeIssueKind::kRowWithoutRecord, ahead_->offset});
    ahead_ = nullptr;
  }
  if (ahead_ && ahead_->connection == connection_ && ahead_->record == record_) {
    const std::int64_t stamp_ns = c.elapsed_us * 1000;
    // For a stamp of 1500 us, a row sent at 1,499,500 ns is accepted and one at 1,499,499 ns is
    // reported. The reported row is used up all the same, and its command counts as without a row.
    if (static_cast<std::int64_t>(ahead_->sent_ns + kStampRoundingNs) < stamp_ns) {
      OnExchangeIssue({ExchangeIssueKind::kSentBeforeStamp, ahead_->offset});
    } else {
      current_ = ahead_;
      Take(*current_);
    }
    // Frees the read-ahead only; the row's data stays in its slot for current_.
    ahead_ = nullptr;
  }
  if (!current_) ++s_.without_row;
  // The next command's row read now, so that its counts are at hand when it comes.
  ReadAhead();
  if (ahead_) Prefetch(*ahead_);
}

void ExchangeJoin::Prefetch(const ExchangeRow& row) const {
  if (row.answer_bytes == 0) return;
  const std::uint64_t first = row.first_byte_ns - row.sent_ns;
  const std::uint64_t last = row.last_byte_ns - row.sent_ns;
  first_.Prefetch(first);
  last_.Prefetch(last);
  // The line has no distributions before its first row is taken, so there may be nothing to
  // prefetch.
  if (const LineTimes* line = lines_[row.list_index].get()) {
    line->first.Prefetch(first);
    line->last.Prefetch(last);
  }
}

ResponseSummary ExchangeJoin::Finish() {
  current_ = nullptr;
  // Every row still unread has no command left to join.
  for (;;) {
    ReadAhead();
    if (!ahead_) break;
    OnExchangeIssue({ExchangeIssueKind::kRowWithoutRecord, ahead_->offset});
    ahead_ = nullptr;
  }
  ResponseSummary s = s_;
  s.exchange_bytes = reader_.BytesRead();
  s.resolution_ns = resolution_ns_;
  s.step_ns = std::max({s.resolution_ns, first_.Step(), last_.Step()});
  const CountedValues first = first_.Values();
  const CountedValues last = last_.Values();
  s.first = TimesOf(first, first_.Count());
  s.last = TimesOf(last, last_.Count());
  if (s.answered > 0) {
    // The bars run from the 0.1% rank of the first-byte times to the 99.9% rank of the last-byte
    // times. Both histograms share these edges and can be compared bar by bar, while outliers go
    // to the below and above counts instead of stretching the bars.
    const auto low = static_cast<std::int64_t>(ValueAtRank(first, s.answered, 0.001));
    const auto high = static_cast<std::int64_t>(ValueAtRank(last, s.answered, 0.999));
    s.edges = EdgesOver(low, std::max(low, high), s.step_ns, kResponseBars);
    s.first_bars = CountInBars(s.edges, first);
    s.last_bars = CountInBars(s.edges, last);
  }
  for (std::uint32_t i = 0; i < lines_.size(); ++i) {
    const LineTimes* line = lines_[i].get();
    if (line == nullptr) continue;
    ResponseLine l;
    l.list_index = i;
    l.rows = line->rows;
    l.step_ns = std::max({s.resolution_ns, line->first.Step(), line->last.Step()});
    l.first = TimesOf(line->first.Values(), line->first.Count());
    l.last = TimesOf(line->last.Values(), line->last.Count());
    s.lines.push_back(l);
  }
  const std::optional<std::uint64_t>& timer = s.header.latency_timer_ms;
  if (timer && *timer > kLatencyTimerQuietMs && s.first.count > 0) {
    const std::uint64_t at = *timer * 1'000'000;
    const std::uint64_t p50 = s.first.ns[0];
    // A timer of 16 ms and a median of 15.2 ms differ by 800,000 ns, within the limit, so the flag
    // is set. The larger is always the one subtracted from, since the unsigned difference would
    // otherwise wrap.
    s.latency_cluster = (p50 > at ? p50 - at : at - p50) <= kLatencyClusterNs;
  }
  return s;
}

}  // namespace vor::report
