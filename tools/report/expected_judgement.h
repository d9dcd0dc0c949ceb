#pragma once
// Each command's answer judged against the expectation of its line in a command list: the line
// is the next one of the list where the records follow it (Auto, with or without Loop), else the
// line with the command's bytes, as sent with or without the CRC the window appends.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange_join.h"
#include "pair_parser.h"
#include "run_clock.h"
#include "run_figures.h"
#include "tx/expected_answers.h"

namespace vor::report {

// Enough of an answer to judge it against the longest expectation: one byte more tells a
// longer answer from an exact one.
constexpr std::size_t kJudgedAnswerBytes = kMaxAnswerBytes + 1;

struct ExpectedMiss {
  Moment at;
  std::uint64_t raw_offset = 0;  // of the command's record
  std::uint64_t bin_offset = 0;  // of its stamp
  std::size_t list_line = 0;  // of the command line, from 1
  std::size_t expectation_line = 0;
  AnswerVerdict verdict = AnswerVerdict::kWrongBytes;
  std::string expected;       // as the line says it
  std::string received;       // the first kJudgedAnswerBytes bytes of the window judged
  std::uint64_t received_size = 0;
  std::size_t position = 0;   // kWrongBytes: the first byte that differs, from 0
  std::optional<double> first_byte_ms;  // from the exchange log, when it has the record's row
};

void Save(SpillFile& spill, const ExpectedMiss& entry);
void Load(SpillReader& reader, ExpectedMiss& entry);

struct ExpectedLineCount {
  std::size_t line = 0;
  std::string command_hex;
  std::string expected;  // empty: none
  std::uint64_t checked = 0, met = 0, wrong = 0, missing = 0, late = 0;
};

struct ExpectedSummary {
  bool list_truncated = false;  // over 2000 command lines: judged by the first 2000, as sent
  std::uint64_t records = 0;
  std::uint64_t checked = 0, met = 0, wrong = 0, missing = 0, late = 0;
  // Not checked: no line of the list sends these bytes; the line has no expectation; the BIN
  // log has no stamp for the record, so its answer window is unknown.
  std::uint64_t not_in_list = 0, without_expectation = 0, without_window = 0;
  std::uint64_t by_order = 0, by_bytes = 0, with_crc = 0;
  // "within" is judged by the exchange log's first-byte times; without one, or for a record
  // without its row, the answers met on their bytes whose "within" the stamps cannot tell.
  bool timed = false;
  std::uint64_t within_not_timed = 0;
  EntryList<ExpectedMiss> misses;  // by record
  std::vector<ExpectedLineCount> lines;  // every command line of the list
  std::uint64_t NotChecked() const { return not_in_list + without_expectation + without_window; }
  std::uint64_t NotMet() const { return wrong + missing + late; }
};

class ExpectedJudgement : public RunSink {
 public:
  // times: the exchange log's join, which sees each command first; null without one.
  explicit ExpectedJudgement(const ExpectedList& list, const ExchangeJoin* times = nullptr);
  void OnCommand(const Command& command) override;
  void OnIssue(const Issue&) override {}
  void OnStrayBytes(std::uint64_t) override {}
  // The counts so far, of the commands whose answer has been judged (a command with an empty
  // window waits for the next one, whose window may hold its late answer).
  const ExpectedSummary& Counts() const { return s_; }
  ExpectedSummary Finish();

 private:
  // A command to judge: where it stands and its list line. Held back when its window was empty
  // where bytes were expected: missing, unless its answer leads the next command's window.
  // Its moment is put together only for a miss: most commands meet their answer.
  struct ListRecord {
    std::uint64_t record_index;
    std::string_view clock;  // the command's own while it is judged; held_clock_ when held back
    double time_s;
    std::uint64_t raw_offset, bin_offset;
    std::size_t index;  // in the list
  };
  // The list line of a command, or kNotInList: a plain index, since a std::optional returned
  // from here is stored and reloaded piecewise, which stalls at every command.
  static constexpr std::size_t kNotInList = static_cast<std::size_t>(-1);
  std::size_t LineOf(std::string_view stored);
  // first_byte_ms by reference: a copy of a std::optional<double> written piecewise stalls.
  void Judge(const ListRecord& command, std::string_view answer, std::uint64_t size,
             const std::optional<double>& first_byte_ms = std::nullopt);
  void Count(const ListRecord& command, const AnswerJudgement& j, std::string_view answer,
             std::uint64_t size, const std::optional<double>& first_byte_ms = std::nullopt);

  const ExpectedList& list_;
  const ExchangeJoin* times_;
  ExpectedSummary s_;
  RunClock clock_;
  // The stored texts of each line's command without and with the CRC, to its lines.
  std::vector<std::string> plain_, with_crc_;
  std::unordered_map<std::string, std::vector<std::size_t>> lines_of_;
  std::optional<std::size_t> last_;  // the line of the record before
  std::optional<ListRecord> pending_;
  std::string held_clock_;
  std::string answer_;
};

}  // namespace vor::report
