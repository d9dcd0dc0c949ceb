/*
 * Matches the commands of a run to the lines of a command list, judges their answers against what
 * those lines expect, and counts the verdicts for the run and for each line. The constructor
 * prepares the texts that LineOf compares; OnCommand then takes the records in order, since both
 * the line match and the late-answer check depend on the record before. An empty answer where
 * bytes were expected is held in pending_ and settled by the next command, or by Finish, which
 * therefore has to come last. Count keeps an ExpectedMiss for an answer that did not meet its
 * expectation.
 */
#include "expected_judgement.h"

#include <algorithm>

#include "byte_text.h"
#include "log/stored_form.h"
#include "tx/hex_list.h"
#include "tx/sent_bytes.h"

namespace vor::report {
namespace {

// The command text as the RAW log stores the bytes sent.
std::string StoredText(const std::vector<std::uint8_t>& bytes) {
  // List bytes are turned into the log's text form once, so LineOf compares strings and never has
  // to parse a record's text.
  std::string narrow;
  for (const char16_t c : FormatSentBytes(bytes.data(), bytes.size())) narrow.push_back(static_cast<char>(c));
  std::string stored;
  AppendStoredForm(narrow, stored);
  return stored;
}

std::string_view Bytes(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Only a view with another pointer type: the bytes must outlive it.
std::span<const std::uint8_t> Span(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Asks without a first-byte time, because it only tests whether a way of splitting a window fits
// the bytes.
bool Meets(const ExpectedAnswer& e, std::string_view answer) {
  return JudgeAnswer(e, Span(answer), std::nullopt).verdict == AnswerVerdict::kMet;
}

}  // namespace

// Load reads these back by position alone: a field added, moved or changed in type here needs the
// same change there.
void Save(SpillFile& spill, const ExpectedMiss& m) {
  spill.Put(m.at.index);
  spill.PutText(m.at.clock);
  spill.Put(m.at.time_s);
  spill.Put(m.raw_offset);
  spill.Put(m.bin_offset);
  spill.Put(m.list_line);
  spill.Put(m.expectation_line);
  spill.Put(m.verdict);
  spill.PutText(m.expected);
  spill.PutText(m.received);
  spill.Put(m.received_size);
  spill.Put(m.position);
  spill.Put(m.first_byte_ms);
}

// The types are spelled out because nothing else tells the reader what comes next; each must be
// the type of the member that Save put.
void Load(SpillReader& reader, ExpectedMiss& m) {
  m.at.index = reader.Get<std::uint64_t>();
  m.at.clock = reader.GetText();
  m.at.time_s = reader.Get<double>();
  m.raw_offset = reader.Get<std::uint64_t>();
  m.bin_offset = reader.Get<std::uint64_t>();
  m.list_line = reader.Get<std::size_t>();
  m.expectation_line = reader.Get<std::size_t>();
  m.verdict = reader.Get<AnswerVerdict>();
  m.expected = reader.GetText();
  m.received = reader.GetText();
  m.received_size = reader.Get<std::uint64_t>();
  m.position = reader.Get<std::size_t>();
  m.first_byte_ms = reader.Get<std::optional<double>>();
}

// The list is kept by reference and must outlive this object. plain_, with_crc_ and s_.lines get
// one entry for each command, so one index serves them and list.commands alike.
ExpectedJudgement::ExpectedJudgement(const ExpectedList& list, const ExchangeJoin* times)
    : list_(list), times_(times) {
  s_.list_truncated = list.truncated;
  s_.timed = times != nullptr;
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    std::vector<std::uint8_t> bytes = list.commands[i].bytes;
    plain_.push_back(StoredText(bytes));
    // The CRC goes low byte first: 0x1234 is appended as 34 12.
    const std::uint16_t crc = CalcCrc16(bytes.data(), static_cast<int>(bytes.size()));
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    with_crc_.push_back(StoredText(bytes));
    // Since i rises, the line numbers under a text are ascending, which the upper_bound in LineOf
    // needs.
    lines_of_[plain_.back()].push_back(i);
    if (with_crc_.back() != plain_.back()) lines_of_[with_crc_.back()].push_back(i);
    const ListCommand& c = list.commands[i];
    s_.lines.push_back({c.line, Hex(Bytes(c.bytes)), c.expected ? ExpectationText(*c.expected) : ""});
  }
}

// A text found nowhere leaves last_ as it was, so a command from outside the list does not lose
// the place: the next record is still compared with the line after the last match.
std::size_t ExpectedJudgement::LineOf(std::string_view stored) {
  const std::size_t n = plain_.size();
  if (n == 0) return kNotInList;
  const std::size_t next = last_ && *last_ + 1 < n ? *last_ + 1 : 0;
  if (stored == plain_[next] || stored == with_crc_[next]) {
    ++s_.by_order;
  } else {
    const auto found = lines_of_.find(std::string(stored));
    if (found == lines_of_.end()) return kNotInList;
    // Of the lines that send these bytes, the first after the line before, as a Loop goes on.
    const std::vector<std::size_t>& lines = found->second;
    const auto after = std::upper_bound(lines.begin(), lines.end(), last_.value_or(n));
    const std::size_t line = after != lines.end() ? *after : lines.front();
    last_ = line;
    ++s_.by_bytes;
    if (stored == with_crc_[line] && stored != plain_[line]) ++s_.with_crc;
    return line;
  }
  if (stored == with_crc_[next] && stored != plain_[next]) ++s_.with_crc;
  last_ = next;
  return next;
}

// The command's line must have an expectation, as it is dereferenced unchecked. Each call adds to
// checked and to one verdict, both in the summary and in the line.
void ExpectedJudgement::Count(const ListRecord& command, const AnswerJudgement& j,
                              std::string_view answer, std::uint64_t size,
                              const std::optional<double>& first_byte_ms) {
  const ListCommand& c = list_.commands[command.index];
  ExpectedLineCount& line = s_.lines[command.index];
  ++s_.checked;
  ++line.checked;
  switch (j.verdict) {
    case AnswerVerdict::kMet:
      ++s_.met;
      ++line.met;
      if (c.expected->within_us && !j.time_judged) ++s_.within_not_timed;
      return;
    case AnswerVerdict::kWrongBytes: ++s_.wrong, ++line.wrong; break;
    case AnswerVerdict::kMissing: ++s_.missing, ++line.missing; break;
    case AnswerVerdict::kTooLate: ++s_.late, ++line.late; break;
  }
  // The answer is cut to bound what a miss stores; size still tells how long it was.
  s_.misses.Add({Moment{command.record_index, std::string(command.clock), command.time_s}, command.raw_offset, command.bin_offset, c.line, c.expected->line,
                 j.verdict, line.expected, std::string(answer.substr(0, kJudgedAnswerBytes)),
                 size, j.position, first_byte_ms});
}

void ExpectedJudgement::Judge(const ListRecord& command, std::string_view answer, std::uint64_t size,
                              const std::optional<double>& first_byte_ms) {
  Count(command, JudgeAnswer(*list_.commands[command.index].expected, Span(answer), first_byte_ms),
        answer, size, first_byte_ms);
}

void ExpectedJudgement::OnCommand(const Command& c) {
  ++s_.records;
  const double time_s = clock_.Next(c).time_s;
  const std::size_t index = LineOf(c.text);
  const ExpectedAnswer* expected = index != kNotInList && list_.commands[index].expected
                                       ? &*list_.commands[index].expected
                                       : nullptr;
  // Most answers fit the preview: judged in place, put together only when longer.
  std::string_view answer;
  // answer is a view, either into the command or into answer_, so it holds only during this call.
  if (c.answer && c.answer->KeptAfterPreview().empty()) {
    answer = c.answer->Head();
  } else if (c.answer) {
    answer_ = c.answer->Head();
    answer_ += c.answer->KeptAfterPreview();
    answer = answer_;
  }
  // Taken before a late answer is cut off the front, so that the difference later gives the bytes
  // removed.
  const std::size_t whole = answer.size();
  // The row's first byte is the window's: once a late answer leads it, not this command's own.
  bool led_by_late_answer = false;
  if (pending_) {
    // A late answer leads this window, the rest is this command's own.
    const ExpectedAnswer& before = *list_.commands[pending_->index].expected;
    // Not zero: a command is held back only when its expectation has bytes.
    const std::size_t length = before.bytes.size();
    // Both parts must fit. If the held command expects 2 bytes and this one 3, a window of 5 is
    // split only when the first 2 meet the former and the last 3 the latter. Otherwise the held
    // command is judged on no bytes and this one on its whole window. Without an expectation here,
    // the rest may be anything.
    const bool late = c.answer && answer.size() >= length && Meets(before, answer.substr(0, length)) &&
                      (expected == nullptr || Meets(*expected, answer.substr(length)));
    if (late) {
      // Passes no first-byte time, by which VerdictText tells this case from an answer later than
      // its "within".
      Count(*pending_, {AnswerVerdict::kTooLate, 0, false}, {}, 0);
      answer.remove_prefix(length);
      led_by_late_answer = true;
    } else {
      Judge(*pending_, {}, 0);
    }
    pending_.reset();
  }
  // The index 0 for a command not in the list is a filler: that case is counted below without
  // using it.
  const ListRecord command{c.index, c.clock, time_s, c.raw_offset, c.bin_offset.value_or(0),
                           index != kNotInList ? index : 0};
  if (index == kNotInList) {
    ++s_.not_in_list;
  } else if (expected == nullptr) {
    ++s_.without_expectation;
  } else if (!c.answer) {
    ++s_.without_window;
  } else if (answer.empty() && !expected->bytes.empty() && !expected->more) {
    // The clock is a view of the command's own text, which the next call replaces, so it is
    // copied. held_clock_ is free for this, as the command held before was settled above.
    held_clock_.assign(command.clock);
    pending_ = command;
    pending_->clock = held_clock_;
  } else {
    // Takes off just the late answer: a window of 5000 bytes with 1000 kept and 8 removed gives
    // 5000 - (1000 - 992) = 4992.
    const std::uint64_t size = c.answer->Size() - (whole - answer.size());
    const std::optional<double> first_byte_ms =
        times_ && !led_by_late_answer ? times_->FirstByteMs() : std::nullopt;
    Judge(command, answer, size, first_byte_ms);
  }
}

// No window follows the last held command, so it is judged on no bytes. Clearing pending_ keeps a
// second call from counting it again.
ExpectedSummary ExpectedJudgement::Finish() {
  if (pending_) Judge(*pending_, {}, 0);
  pending_.reset();
  return s_;
}

}  // namespace vor::report
