// The reader of expected answers against the window's loader: the same commands, the same
// refusals at the same line, and a refusal of its own only for an expectation line. Each
// expectation it gives reads back from its own text, is met by the answer a device meeting it
// sends, and is not met once one of its fixed bytes is changed.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "memory_file.h"
#include "tx/command_list.h"
#include "tx/expected_answers.h"

namespace {

using vor::fuzz::Check;

// Line n (from 1) of the file, as the readers split it.
std::string_view LineOf(std::string_view file, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) file.remove_prefix(file.find('\n') + 1);
  return file.substr(0, file.find('\n'));
}

void CheckExpectation(const vor::ExpectedAnswer& expected) {
  Check(expected.bytes.size() <= vor::kMaxAnswerBytes, "at most 4096 bytes");
  Check(expected.any.size() == expected.bytes.size(), "a mask for every byte");
  std::string reason;
  const auto again = vor::ParseExpectationLine("#> " + vor::ExpectationText(expected), reason);
  Check(again && again->bytes == expected.bytes && again->any == expected.any &&
            again->more == expected.more && again->within_us == expected.within_us,
        "the text reads back as the same expectation");
  std::vector<std::uint8_t> answer = vor::MeetingAnswer(expected);
  Check(vor::JudgeAnswer(expected, answer, 0.0).verdict == vor::AnswerVerdict::kMet,
        "the meeting answer meets it");
  for (std::size_t i = expected.bytes.size(); i-- > 0;) {
    if (expected.any[i]) continue;
    answer[i] ^= 0xFF;
    const vor::AnswerJudgement judgement = vor::JudgeAnswer(expected, answer, std::nullopt);
    Check(judgement.verdict == vor::AnswerVerdict::kWrongBytes && judgement.position == i,
          "a changed fixed byte is found where it is");
    break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vor::fuzz::MemoryFile file;
  const std::string_view bytes = vor::fuzz::Input(data, size).RestAsBytes();
  const vor::ExpectedListRead read = vor::ReadExpectedList(bytes);
  const vor::CommandListLoad load = vor::LoadCommandList(file.Hold(bytes));
  const bool window_takes = load.outcome == vor::CommandListOutcome::kLoaded ||
                            load.outcome == vor::CommandListOutcome::kTruncated;

  if (!read.list) {
    Check(!read.reason.empty(), "a refusal says why");
    if (window_takes) {
      Check(LineOf(bytes, read.line).starts_with("#>"), "only an expectation line is refused more");
    } else {
      Check(read.line == load.line, "refused at the window's line");
    }
    return 0;
  }
  Check(window_takes, "what the window refuses is refused");
  Check(read.list->truncated == (load.outcome == vor::CommandListOutcome::kTruncated),
        "truncated as the window truncates");
  Check(read.list->commands.size() == load.list.count, "the window's number of commands");
  std::size_t previous_line = 0;
  for (std::size_t i = 0; i < load.list.count; ++i) {
    const vor::ListCommand& command = read.list->commands[i];
    Check(command.line > previous_line, "lines in file order");
    previous_line = command.line;
    Check(command.bytes.size() == load.list.lengths[i] &&
              std::equal(command.bytes.begin(), command.bytes.end(), load.list.rows[i].begin()),
          "the window's bytes");
    if (command.expected) CheckExpectation(*command.expected);
  }
  if (read.list->default_answer) CheckExpectation(*read.list->default_answer);
  return 0;
}
