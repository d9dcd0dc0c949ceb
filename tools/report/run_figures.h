#pragma once
// The figures of a run, gathered command by command in bounded memory: timing, answers and
// what did not fit the format. The lists behind the counts are kept whole in temporary files.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "answer_counts.h"
#include "envelope.h"
#include "interval_distribution.h"
#include "log/record_format.h"
#include "pair_parser.h"
#include "run_clock.h"
#include "spill_file.h"

namespace vor::report {

// An interval longer than this many periods is a late tick; longer than kGapPeriods, a gap.
constexpr double kLateTickPeriods = 1.5;
constexpr double kGapPeriods = 10.0;
// Integrity findings over this share of the logs' bytes make the verdict.
constexpr double kIntegritySharePercentMax = 1.0;
// Lists on the page stop after this many entries, with how many more there are.
constexpr std::size_t kListShownOnPage = 20;
// Integrity findings told by offset on the page, per kind.
constexpr std::size_t kFindingsShown = 20;
constexpr std::size_t kTopAnswers = 20;
// Distinct commands counted one by one: a command list holds at most 2000 lines.
constexpr std::size_t kCommandLinesMax = 2000;
constexpr std::size_t kShareColumnsMax = 600;

constexpr std::size_t kIssueKinds = static_cast<std::size_t>(IssueKind::kCount);

// Where in the run a command stands.
struct Moment {
  std::uint64_t index = 0;  // 0-based; CSV row CsvRowOf(index), record number index + 1
  std::string clock;        // "HH:MM:SS"
  double time_s = 0;        // since the first connection's start
};

struct LongInterval {
  Moment from;  // the command before
  Moment to;
  std::uint64_t interval_us = 0;
};

struct UnansweredRun {
  Moment first;
  Moment last;
  std::uint64_t length = 0;
  std::string commands_hex;  // the first command's bytes, "…" added when the others differ
};

struct LateAnswer {
  Moment command;  // whose answer came after the next command's stamp
  std::optional<std::uint64_t> interval_us;  // from this command to the next
  std::optional<std::uint64_t> next_interval_us;  // from the next one to the one after
  bool late_tick = false;  // one of the two is a late tick
};

struct CommandLine {
  std::uint64_t line = 0;  // 1-based, in the order the commands first appear
  std::string hex;
  std::uint64_t sent = 0;
  std::uint64_t unanswered = 0;
  std::uint64_t late = 0;
};

struct ShareColumn {
  double start_s = 0;
  std::uint64_t commands = 0;
  std::uint64_t unanswered = 0;
  std::uint64_t late = 0;
};

struct IssueTally {
  void Add(std::uint64_t offset, std::uint64_t length);
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> at;  // offset, length: the first few
  SpillFile all;  // offset, length of each as two std::uint64_t
};

void Save(SpillFile& spill, const LongInterval& entry);
void Load(SpillReader& reader, LongInterval& entry);
void Save(SpillFile& spill, const UnansweredRun& entry);
void Load(SpillReader& reader, UnansweredRun& entry);
void Save(SpillFile& spill, const LateAnswer& entry);
void Load(SpillReader& reader, LateAnswer& entry);

// A list behind a count: every entry spilled, the first kListShownOnPage kept for the page.
template <typename Entry>
class EntryList {
 public:
  void Add(const Entry& entry) {
    if (first_.size() < kListShownOnPage) first_.push_back(entry);
    Save(spill_, entry);
    ++size_;
  }
  std::uint64_t Size() const { return size_; }
  const std::vector<Entry>& First() const { return first_; }
  template <typename Each>
  void ForEach(Each each) const {
    SpillReader reader(spill_);
    for (std::uint64_t i = 0; i < size_; ++i) {
      Entry entry;
      Load(reader, entry);
      each(entry);
    }
  }
  const std::string& Error() const { return spill_.Error(); }

 private:
  std::vector<Entry> first_;
  SpillFile spill_;
  std::uint64_t size_ = 0;
};

struct Summary {
  std::uint64_t commands = 0;
  std::uint64_t connections = 1;
  std::uint64_t bytes_received = 0;
  double length_s = 0;
  std::uint64_t intervals = 0;
  std::optional<double> step_ms;  // nominal, when given
  double period_ms = 0;           // step, or the median interval
  std::uint64_t interval_step_us = 1;  // 1: the quantiles are exact
  double mean_ms = 0;
  std::array<double, 5> interval_ms{};   // p50, p90, p99, p99.9, max
  std::array<double, 5> deviation_ms{};  // of |interval − period|
  std::uint64_t late_ticks = 0;
  std::uint64_t gaps = 0;
  std::uint64_t skipped_deadlines = 0;
  EntryList<LongInterval> late_list;  // by time; the gaps among them too
  EntryList<LongInterval> gap_list;
  std::uint64_t answer_windows = 0;
  std::uint64_t empty = 0;
  std::uint64_t unanswered = 0;
  std::uint64_t unanswered_in_runs = 0;  // in runs of two or more
  std::uint64_t unanswered_runs = 0;
  std::uint64_t longest_run = 0;
  EntryList<UnansweredRun> run_list;
  std::uint64_t late_answers = 0;
  EntryList<LateAnswer> late_answer_list;
  std::string usual_answer;  // its bytes
  std::vector<AnswerCount> top_answers;
  std::uint64_t other_answers = 0;
  bool answers_exact = true;
  std::vector<CommandLine> lines;  // when commands repeat
  bool lines_complete = true;
  std::vector<EnvelopeColumn> interval_series;  // ms over s
  bool series_exact = true;
  std::vector<ShareColumn> share_series;
  double share_width_s = 0;
  // Deviation bars: lower edge and width in µs, count.
  std::vector<std::pair<std::int64_t, std::uint64_t>> deviation_bars;
  std::uint64_t deviation_bar_us = 1;
  std::uint64_t deviation_below = 0;  // under the first bar
  std::uint64_t deviation_above = 0;  // over the last
  std::array<IssueTally, kIssueKinds> issues{};
  std::uint64_t finding_bytes = 0;
  // Why a list could not be kept or read back whole (its temporary file failed); empty when
  // every one was.
  std::string ListError() const;
};

class RunFigures : public RunSink {
 public:
  explicit RunFigures(std::optional<double> step_ms = std::nullopt);
  void OnCommand(const Command& command) override;
  void OnIssue(const Issue& issue) override;
  void OnStrayBytes(std::uint64_t bytes) override { stray_ += bytes; }
  Summary Finish();

 private:
  struct Pending {  // a command with an empty window, judged when the next one comes
    Moment at;
    std::size_t line;
    std::string hex;
    std::optional<std::uint64_t> interval_us;
  };
  void Unanswered(const Pending& p);
  void EndRun();
  bool HoldsTwoUsualAnswers(const AnswerWindow& window) const;
  // Inline, as Share: they run for every command.
  [[gnu::always_inline]] std::size_t LineOf(std::string_view text);
  std::size_t FindLine(std::string_view text);
  [[gnu::always_inline]] void Share(double time_s, bool unanswered, bool late);
  void WidenShares();

  // A connection's first and last command with an interval between, and the intervals.
  struct Span {
    std::int64_t first_us;
    std::int64_t last_us;
    std::uint64_t intervals;
  };
  std::optional<double> step_ms_;
  Summary s_;
  std::vector<Span> spans_;
  std::uint32_t connection_ = 0;
  RunClock clock_;
  IntervalDistribution intervals_;
  double interval_sum_us_ = 0;
  // The intervals that may be late ticks, longer than kLateTickPeriods of a period estimate;
  // the lists take those over the thresholds of the run's period in the end.
  SpillFile long_;
  std::uint64_t long_count_ = 0;
  std::uint64_t long_floor_us_ = 0;
  EntryList<LateAnswer> late_answers_;  // told a late tick beside them in the end
  std::uint64_t since_estimate_ = 0;
  Envelope interval_series_;
  std::vector<ShareColumn> shares_;
  double share_width_s_ = 1.0;
  AnswerCounts answers_;
  std::uint64_t stray_ = 0;
  std::uint64_t answer_bytes_ = 0;
  std::optional<Pending> pending_;
  std::optional<UnansweredRun> run_;
  // The command before, kept without building its Moment, which few commands need.
  struct Place {
    std::uint64_t index = 0;
    std::array<char, kClockTextSize> clock{};
    double time_s = 0;
    Moment ToMoment() const { return {index, std::string(clock.data(), clock.size()), time_s}; }
  };
  std::optional<Place> last_;
  static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
  std::unordered_map<std::string, std::size_t> line_of_;
  std::vector<std::string> line_texts_;
  std::size_t last_line_ = 0;
};

}  // namespace vor::report
