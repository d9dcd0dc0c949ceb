#pragma once
// Command line of the device simulator.
#include <cstdint>
#include <optional>
#include <string>

#include "reply_rule.h"
#include "scheduling.h"
#include "tx/expected_answers.h"

namespace vorsim {

struct Options {
  std::string link = "/tmp/vorsim-tty";
  std::int64_t gap_ns = 500'000;
  std::size_t command_bytes = 0;  // 0: commands are told apart by the gap alone
  ReplyRule reply;
  std::uint64_t silent_every = 0;  // every Nth command goes unanswered; 0: none
  // --answers: each command of the list gets the answer its expectation calls for.
  std::optional<vor::ExpectedList> answers;
  // An answer goes this long after the command's last byte, give or take up to the jitter.
  std::int64_t delay_ns = 0;
  std::int64_t jitter_ns = 0;
  std::uint64_t wrong_every = 0;  // every Nth answer with a fixed byte has it changed; 0: none
  std::optional<double> duration_s;
  // A flood starts this long after the device end was opened and made raw, so that the
  // receiver's logs are open by then.
  std::int64_t flood_after_ns = 0;
  std::optional<double> period_ms;
  Scheduling scheduling;
  std::string json_file;
  std::string intervals_file;
};

// Fills `options` from argv; on failure returns the message to show with the usage.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options);
extern const char kUsage[];

}  // namespace vorsim
