#pragma once
// Expected answers in a command list: a line "#> ..." right after a command line says what the
// device should answer to it, and within how long. The window's loader takes these lines as the
// comments they begin like, so every list stays a list the window loads the same way; this is
// the one reader of them, shared by the report, the runner and the simulator.
//
//   #> 4F,4B,0D,0A            exactly these bytes
//   #> 02,??,??,03            ?? is any one byte
//   #> 06,*                   these bytes, then anything
//   #> *                      any answer that is not empty
//   #> -                      no answer at all
//   #> 4F,4B within 20        and its first byte within 20 ms of the command's last byte
//
// An expectation line before the first command line is the default of every command without one
// of its own. Items are read by the command lines' item rule (a number in base 16, its low byte),
// but an item that rule would quietly read as something else ("zz", "12 34", an empty item) is
// refused here: a judge must not compare against bytes nobody wrote.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

// The longest answer an expectation may spell out.
constexpr std::size_t kMaxAnswerBytes = 4096;
// The longest "within": a day.
constexpr std::int64_t kMaxWithinUs = 86'400'000'000;

struct ExpectedAnswer {
  // The answer's first bytes; at a position where `any` is set, any byte will do (held as 00).
  std::vector<std::uint8_t> bytes;
  std::vector<bool> any;
  // A trailing "*": the answer is not empty, begins with `bytes` and may go on. Without it the
  // answer is exactly `bytes`, so "-" is no bytes and no "*".
  bool more = false;
  // The first byte at most this long after the command's last byte left.
  std::optional<std::int64_t> within_us;
  std::size_t line = 0;  // the line of the file that says it, from 1
};

// The expectation of "#> ..." (the line without its line end). Returns nothing and says why in
// `reason` (UTF-8) when the line is not one.
std::optional<ExpectedAnswer> ParseExpectationLine(std::string_view line, std::string& reason);

// The expectation written back as a line would say it after "#> ", hexadecimal in upper case:
// "4F,??,*", "-", "* within 2.5".
std::string ExpectationText(const ExpectedAnswer& expected);

// The shortest answer that meets the expectation, "any" bytes as 00: what a device that meets
// it sends.
std::vector<std::uint8_t> MeetingAnswer(const ExpectedAnswer& expected);

struct ListCommand {
  std::size_t line = 0;             // its line of the file, from 1
  std::vector<std::uint8_t> bytes;  // as the window sends it, without a CRC
  // Its own expectation, else the list's default, else none (not judged).
  std::optional<ExpectedAnswer> expected;
};

struct ExpectedList {
  std::vector<ListCommand> commands;  // the window's list, line for line
  std::optional<ExpectedAnswer> default_answer;
  // More than 2000 command lines: the window loads the first 2000, and so does this.
  bool truncated = false;
};

struct ExpectedListRead {
  std::optional<ExpectedList> list;  // nothing: refused
  std::size_t line = 0;              // the refused line, from 1; 0 for the file as a whole
  std::string reason;                // UTF-8
};

// Reads a command list file's bytes as the window's loader does, with its limits, and each
// command's expectation. Refuses what the window refuses, with the window's words, and every
// expectation line that cannot be read.
ExpectedListRead ReadExpectedList(std::string_view file);

// "12行目: reason", or the reason alone for the file as a whole.
std::string RefusalText(const ExpectedListRead& read);

enum class AnswerVerdict {
  kMet,
  kWrongBytes,  // bytes other than expected, too few or too many, or bytes where none was expected
  kMissing,     // nothing came where something was expected
  kTooLate,     // the right bytes, but the first came after "within"
};

struct AnswerJudgement {
  AnswerVerdict verdict = AnswerVerdict::kMet;
  // kWrongBytes: the first position that differs; the answer's length when it ends too early.
  std::size_t position = 0;
  // The "within" could be judged: there is one, and the first byte's delay was known.
  bool time_judged = false;
};

// first_byte_ms: how long after the command's last byte left the answer's first byte came, when
// known. Wrong bytes outweigh lateness.
AnswerJudgement JudgeAnswer(const ExpectedAnswer& expected, std::span<const std::uint8_t> answer,
                            const std::optional<double>& first_byte_ms);

}  // namespace vor
