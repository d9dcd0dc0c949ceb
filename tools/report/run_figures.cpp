/*
 * Gathers a run's figures as commands and issues come in and settles them in Finish. OnCommand
 * feeds the clock, the interval distribution and the counts by line and by answer, and spills
 * intervals that may prove long, since the period may be known only at the end. A command with an
 * empty answer window waits in pending_ until the next command shows whether its answer came late
 * or not at all. Unanswered commands in a row form a run, which EndRun closes. Finish must follow
 * the last command: it judges the one still waiting, fixes the period and filters the spilled
 * intervals by it.
 */
#include "run_figures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bars.h"
#include "byte_text.h"
#include "sent_text.h"

namespace vor::report {
namespace {

// The period estimate that lets through the intervals that may be late ticks is renewed this
// often; with a margin, since the period is the median of all the intervals in the end.
constexpr std::uint64_t kEstimateEveryIntervals = 1 << 16;
// The floor becomes 1.5 / 1.25 = 1.2 medians of the intervals so far: a median of 10000 µs keeps
// those above 12000 µs. That covers every later interval over 1.5 final periods as long as the
// final median is at least 0.8 of the estimate.
constexpr double kLongIntervalMarginPeriods = 1.25;
// The deviation chart's bars span the middle 99.8 % of the deviations in about this many bars.
constexpr double kDeviationBars = 60;
constexpr double kQuantiles[5] = {0.5, 0.9, 0.99, 0.999, 1.0};

// Equality of a command text, mostly a few bytes, without a call: up to 16 bytes as two words
// that may overlap.
bool SameBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  // Under 8 bytes a word would read past the end, and over 16 two words would leave a hole in the
  // middle, so those lengths take the ordinary comparison.
  if (n < sizeof(std::uint64_t) || n > 2 * sizeof(std::uint64_t)) return a == b;
  std::uint64_t wa[2];
  std::uint64_t wb[2];
  // The second word ends at the last byte: for 11 bytes it starts at 3, and the two cover 0 to 7
  // and 3 to 10.
  const std::size_t second = n - sizeof(std::uint64_t);
  std::memcpy(&wa[0], a.data(), sizeof wa[0]);
  std::memcpy(&wb[0], b.data(), sizeof wb[0]);
  std::memcpy(&wa[1], a.data() + second, sizeof wa[1]);
  std::memcpy(&wb[1], b.data() + second, sizeof wb[1]);
  return wa[0] == wb[0] && wa[1] == wb[1];
}

}  // namespace

// A nominal step fixes the floor for good: 10 ms gives 15000 µs. Without one it stays 0 until the
// first estimate, so every interval above 0 is spilled until then. The share columns start at 1
// ms, enough for 0.6 s, and double as the run grows; an hour ends at 8.192 s a column.
RunFigures::RunFigures(std::optional<double> step_ms) : step_ms_(step_ms), shares_(kShareColumnsMax) {
  share_width_s_ = 0.001;
  if (step_ms_) {
    long_floor_us_ = static_cast<std::uint64_t>(*step_ms_ * 1000.0 * kLateTickPeriods);
  }
}

namespace {

// A spill holds bare values one after another, so each Save here and its Load must keep the same
// fields, types and order.
void SaveMoment(SpillFile& spill, const Moment& m) {
  spill.Put(m.index);
  spill.PutText(m.clock);
  spill.Put(m.time_s);
}

void LoadMoment(SpillReader& reader, Moment& m) {
  m.index = reader.Get<std::uint64_t>();
  m.clock = reader.GetText();
  m.time_s = reader.Get<double>();
}

}  // namespace

void Save(SpillFile& spill, const LongInterval& entry) {
  SaveMoment(spill, entry.from);
  SaveMoment(spill, entry.to);
  spill.Put(entry.interval_us);
}

void Load(SpillReader& reader, LongInterval& entry) {
  LoadMoment(reader, entry.from);
  LoadMoment(reader, entry.to);
  entry.interval_us = reader.Get<std::uint64_t>();
}

void Save(SpillFile& spill, const UnansweredRun& entry) {
  SaveMoment(spill, entry.first);
  SaveMoment(spill, entry.last);
  spill.Put(entry.length);
  spill.PutText(entry.commands_hex);
}

void Load(SpillReader& reader, UnansweredRun& entry) {
  LoadMoment(reader, entry.first);
  LoadMoment(reader, entry.last);
  entry.length = reader.Get<std::uint64_t>();
  entry.commands_hex = reader.GetText();
}

void Save(SpillFile& spill, const LateAnswer& entry) {
  SaveMoment(spill, entry.command);
  spill.Put(entry.interval_us);
  spill.Put(entry.next_interval_us);
  spill.Put(entry.late_tick);
}

void Load(SpillReader& reader, LateAnswer& entry) {
  LoadMoment(reader, entry.command);
  entry.interval_us = reader.Get<std::optional<std::uint64_t>>();
  entry.next_interval_us = reader.Get<std::optional<std::uint64_t>>();
  entry.late_tick = reader.Get<bool>();
}

// Merges in place: column i takes 2i and 2i + 1, and neither lies before i, so going upward
// nothing is overwritten before it is read. The upper half finds no sources and ends up empty.
void RunFigures::WidenShares() {
  for (std::size_t i = 0; i < kShareColumnsMax; ++i) {
    ShareColumn merged{static_cast<double>(i) * share_width_s_ * 2, 0, 0, 0};
    for (const std::size_t from : {2 * i, 2 * i + 1}) {
      if (from >= kShareColumnsMax) continue;
      merged.commands += shares_[from].commands;
      merged.unanswered += shares_[from].unanswered;
      merged.late += shares_[from].late;
    }
    shares_[i] = merged;
  }
  share_width_s_ *= 2;
}

inline void RunFigures::Share(double time_s, bool unanswered, bool late) {
  auto column = static_cast<std::size_t>(std::max(0.0, time_s) / share_width_s_);
  // One widening may not do after a pause: with 1 ms columns a time of 2 s falls in column 2000,
  // then 1000, then 500, which fits.
  while (column >= kShareColumnsMax) {
    WidenShares();
    column = static_cast<std::size_t>(std::max(0.0, time_s) / share_width_s_);
  }
  ShareColumn& cell = shares_[column];
  cell.start_s = static_cast<double>(column) * share_width_s_;
  ++cell.commands;
  cell.unanswered += unanswered ? 1 : 0;
  cell.late += late ? 1 : 0;
}

inline std::size_t RunFigures::LineOf(std::string_view text) {
  // A list that loops sends its lines in order: the next line is the likely one (line_texts_
  // holds the lines' texts, one for each of s_.lines).
  const std::size_t next = last_line_ + 1 < line_texts_.size() ? last_line_ + 1 : 0;
  // With no lines yet next is 0 and the test fails, so FindLine adds the first one. A hit spares
  // the string and the hash of the lookup.
  if (next < line_texts_.size() && SameBytes(line_texts_[next], text)) return last_line_ = next;
  return FindLine(text);
}

std::size_t RunFigures::FindLine(std::string_view text) {
  const auto found = line_of_.find(std::string(text));
  if (found != line_of_.end()) return last_line_ = found->second;
  // At the limit a new text gets no line, while those already known are still found above. Callers
  // must check for kNoLine before they index s_.lines.
  if (s_.lines.size() == kCommandLinesMax) {
    s_.lines_complete = false;
    return kNoLine;
  }
  // The map, line_texts_ and s_.lines grow together, so that one index holds for all three.
  line_of_.emplace(std::string(text), s_.lines.size());
  line_texts_.emplace_back(text);
  s_.lines.push_back({s_.lines.size() + 1, Hex(DecodeSentText(text)), 0, 0, 0});
  return last_line_ = s_.lines.size() - 1;
}

// Tells an answer that missed its window and came in the next one, just before that command's own.
// For a usual answer of 8 bytes the window must have exactly 16, beginning and ending with those
// 8. Until there is a usual answer, none counts as late.
bool RunFigures::HoldsTwoUsualAnswers(const AnswerWindow& window) const {
  const AnswerCount* usual = answers_.Usual();
  return usual != nullptr && 2 * usual->size <= kAnswerPreviewSize &&
         window.Size() == 2 * usual->size && window.Head().starts_with(usual->preview) &&
         window.Head().ends_with(usual->preview);
}

void RunFigures::Unanswered(const Pending& p) {
  ++s_.unanswered;
  if (p.line != kNoLine) ++s_.lines[p.line].unanswered;
  if (!run_) {
    run_ = UnansweredRun{p.at, p.at, 0, p.hex};
  } else if (run_->commands_hex != p.hex && !run_->commands_hex.ends_with(" …")) {
    // The mark goes on once, and its presence ends the comparing: three different commands show
    // the first one's bytes and a single mark.
    run_->commands_hex += " …";
  }
  run_->last = p.at;
  ++run_->length;
  Share(p.at.time_s, true, false);
}

// Does nothing without an open run, so it may be called wherever a row of unanswered commands
// breaks. A lone unanswered command is a run of length 1 but stays out of unanswered_in_runs.
void RunFigures::EndRun() {
  if (!run_) return;
  ++s_.unanswered_runs;
  s_.longest_run = std::max(s_.longest_run, run_->length);
  if (run_->length >= 2) s_.unanswered_in_runs += run_->length;
  s_.run_list.Add(*run_);
  run_.reset();
}

void RunFigures::OnCommand(const Command& c) {
  ++s_.commands;
  s_.connections = std::max<std::uint64_t>(s_.connections, c.connection + 1);
  const CommandTime t = clock_.Next(c);
  Place here{c.index, {}, t.time_s};
  c.clock.copy(here.clock.data(), here.clock.size());
  if (spans_.empty() || c.connection != connection_) {
    connection_ = c.connection;
    spans_.push_back({c.elapsed_us, c.elapsed_us, 0});
  }
  if (t.interval_us) {
    const std::uint64_t us = *t.interval_us;
    spans_.back().last_us = c.elapsed_us;
    ++spans_.back().intervals;
    intervals_.Add(us);
    interval_sum_us_ += static_cast<double>(us);
    interval_series_.Add(t.time_s, static_cast<double>(us) / 1000.0);
    if (us > long_floor_us_ && last_) {
      Save(long_, LongInterval{last_->ToMoment(), here.ToMoment(), us});
      ++long_count_;
    }
    if (!step_ms_ && ++since_estimate_ == kEstimateEveryIntervals) {
      since_estimate_ = 0;
      const auto median = ValueAtRank(intervals_.Values(), intervals_.Count(), 0.5);
      long_floor_us_ = static_cast<std::uint64_t>(static_cast<double>(median) * kLateTickPeriods /
                                                  kLongIntervalMarginPeriods);
    }
  }
  const std::size_t line = LineOf(c.text);
  if (line != kNoLine) ++s_.lines[line].sent;
  // The waiting command is settled before this one's window is looked at, since the code below may
  // put this command in its place.
  if (pending_) {
    if (c.answer && HoldsTwoUsualAnswers(*c.answer)) {
      ++s_.late_answers;
      if (pending_->line != kNoLine) ++s_.lines[pending_->line].late;
      EndRun();
      late_answers_.Add({pending_->at, pending_->interval_us, t.interval_us, false});
      Share(pending_->at.time_s, false, true);
    } else {
      Unanswered(*pending_);
    }
    pending_.reset();
  }
  if (c.answer) {
    const std::uint64_t size = c.answer->Size();
    ++s_.answer_windows;
    answer_bytes_ += size;
    if (size == 0) {
      ++s_.empty;
      pending_ = Pending{here.ToMoment(), line, Hex(DecodeSentText(c.text)), t.interval_us};
    } else {
      EndRun();
      answers_.Add(c.answer->Hash(), size, c.answer->Head());
      Share(t.time_s, false, false);
    }
  } else {
    // A command without a window says nothing about an answer, so it breaks the run instead of
    // lengthening it.
    EndRun();
  }
  last_ = here;
}

void IssueTally::Add(std::uint64_t offset, std::uint64_t length) {
  ++count;
  bytes += length;
  if (at.size() < kFindingsShown) at.emplace_back(offset, length);
  all.Put(offset);
  all.Put(length);
}

void RunFigures::OnIssue(const Issue& issue) {
  s_.issues[static_cast<std::size_t>(issue.kind)].Add(issue.offset, issue.bytes);
}

std::string Summary::ListError() const {
  for (const std::string* error : {&late_list.Error(), &gap_list.Error(), &run_list.Error(),
                                   &late_answer_list.Error()}) {
    if (!error->empty()) return *error;
  }
  for (const IssueTally& tally : issues) {
    if (!tally.all.Error().empty()) return tally.all.Error();
  }
  return {};
}

Summary RunFigures::Finish() {
  // No further command can bring a late answer, so the waiting one is unanswered. This and EndRun
  // change s_ and must come before it is copied.
  if (pending_) Unanswered(*pending_);
  pending_.reset();
  EndRun();
  Summary s = s_;
  s.step_ms = step_ms_;
  s.bytes_received = answer_bytes_ + stray_;
  s.length_s = clock_.LastTime();
  s.intervals = intervals_.Count();
  for (const IssueTally& tally : s.issues) s.finding_bytes += tally.bytes;
  if (s.intervals > 0) {
    const auto values = intervals_.Values();
    const std::uint64_t n = s.intervals;
    const auto period_us = step_ms_ ? static_cast<std::uint64_t>(std::llround(*step_ms_ * 1000.0))
                                    : ValueAtRank(values, n, 0.5);
    s.period_ms = static_cast<double>(period_us) / 1000.0;
    s.interval_step_us = intervals_.Step();
    s.mean_ms = interval_sum_us_ / static_cast<double>(n) / 1000.0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> deviations;
    for (const auto& [v, count] : values) {
      // Folding around the period breaks the order: 9000, 10000 and 11500 around 10000 give 1000,
      // 0 and 1500. The quantiles go by rank, hence the sort below.
      deviations.emplace_back(v > period_us ? v - period_us : period_us - v, count);
      // The limits are exclusive, and a gap is a late tick too: with a period of 10000 µs, 15000
      // is neither, 15001 is late and 100001 is both.
      if (static_cast<double>(v) > kLateTickPeriods * static_cast<double>(period_us)) s.late_ticks += count;
      if (static_cast<double>(v) > kGapPeriods * static_cast<double>(period_us)) s.gaps += count;
    }
    std::sort(deviations.begin(), deviations.end());
    // The timer keeps to a grid of deadlines: a connection's ticks span as many periods as its
    // intervals plus the deadlines skipped, whatever late tick lies between (an interval of n
    // periods skipped n − 1, counted on the grid so that a tick late by a part of a period and
    // the next one on time again count as they ran).
    for (const Span& span : period_us > 0 ? spans_ : std::vector<Span>{}) {
      // With a period of 10000 µs, a span of 50000 µs with 3 intervals makes 5 periods, so 2
      // deadlines were skipped.
      const auto periods = std::llround(static_cast<double>(span.last_us - span.first_us) /
                                        static_cast<double>(period_us));
      const auto ran = static_cast<long long>(span.intervals);
      if (periods > ran) s.skipped_deadlines += static_cast<std::uint64_t>(periods - ran);
    }
    for (std::size_t q = 0; q < 5; ++q) {
      s.interval_ms[q] = static_cast<double>(ValueAtRank(values, n, kQuantiles[q])) / 1000.0;
      s.deviation_ms[q] = static_cast<double>(ValueAtRank(deviations, n, kQuantiles[q])) / 1000.0;
    }
    // The long intervals, by time: those over the thresholds are the lists.
    const auto over = [&](std::uint64_t us, double periods) {
      return static_cast<double>(us) > periods * static_cast<double>(period_us);
    };
    // The spilled intervals passed only a provisional floor, so each is tested again with the
    // final period.
    SpillReader longs(long_);
    for (std::uint64_t i = 0; i < long_count_; ++i) {
      LongInterval l;
      Load(longs, l);
      if (over(l.interval_us, kLateTickPeriods)) s.late_list.Add(l);
      if (over(l.interval_us, kGapPeriods)) s.gap_list.Add(l);
    }
    late_answers_.ForEach([&](LateAnswer late) {
      late.late_tick = (late.interval_us && over(*late.interval_us, kLateTickPeriods)) ||
                       (late.next_interval_us && over(*late.next_interval_us, kLateTickPeriods));
      s.late_answer_list.Add(late);
    });
    // Bars of one rounded width over the middle of the deviations; the rest at both ends.
    const auto signed_at = [&](double q) {
      return static_cast<std::int64_t>(ValueAtRank(values, n, q)) - static_cast<std::int64_t>(period_us);
    };
    const BarEdges edges = EdgesOver(signed_at(0.001), signed_at(0.999), s.interval_step_us, kDeviationBars);
    const BarCounts bars = CountInBars(edges, values, static_cast<std::int64_t>(period_us));
    s.deviation_bar_us = static_cast<std::uint64_t>(edges.width);
    s.deviation_below = bars.below;
    s.deviation_above = bars.above;
    for (std::size_t i = 0; i < bars.bars.size(); ++i) {
      s.deviation_bars.emplace_back(edges.first + static_cast<std::int64_t>(i) * edges.width, bars.bars[i]);
    }
  }
  s.usual_answer = answers_.Usual() ? answers_.Usual()->preview : "";
  s.top_answers = answers_.Top(kTopAnswers);
  s.answers_exact = answers_.IsExact();
  std::uint64_t top = 0;
  for (const AnswerCount& a : s.top_answers) top += a.count;
  const std::uint64_t non_empty = s.answer_windows - s.empty;
  // The numbers are unsigned; the test keeps the difference from wrapping around if the top counts
  // add up to more.
  s.other_answers = non_empty > top ? non_empty - top : 0;
  // A run that went past kCommandLinesMax has more commands than lines, so its table stays.
  if (s.lines.size() == s.commands) s.lines.clear();  // no command repeats
  s.interval_series = interval_series_.Columns();
  s.series_exact = interval_series_.IsExact();
  // Empty columns drop out, so a column's time is in its start_s and not in its place in the
  // series.
  for (const ShareColumn& column : shares_) {
    if (column.commands > 0) s.share_series.push_back(column);
  }
  s.share_width_s = share_width_s_;
  // Without intervals there is no period to judge by, and the entries go over with late_tick still
  // false.
  if (s.intervals == 0) s.late_answer_list = late_answers_;
  return s;
}

}  // namespace vor::report
