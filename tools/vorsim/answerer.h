#pragma once
// What the simulated device answers to each command, and when: by its reply rule, or by the
// expectations of a command list; some answers left out or changed on purpose.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "command_framer.h"
#include "list_lookup.h"
#include "options.h"

namespace vorsim {

struct AnswerFigures {
  std::uint64_t unanswered = 0;   // left unanswered by --silent-every
  std::uint64_t from_list = 0;    // answered by an expectation of --answers ("-" included)
  std::uint64_t not_in_list = 0;  // --answers: commands the list does not hold
  // --wrong-every: the commands (numbered from 1) whose answer had a byte changed.
  std::vector<std::uint64_t> changed;
  // --delay-ms: the shortest and longest delay drawn.
  std::optional<double> delay_min_ms;
  std::optional<double> delay_max_ms;
};

struct DueAnswer {
  std::int64_t due_ns = 0;  // CLOCK_MONOTONIC
  std::string bytes;
};

class Answerer {
 public:
  explicit Answerer(const Options& options);

  // The answer to the next command and when it is due; nothing when it gets none.
  std::optional<DueAnswer> To(const Command& command);
  const AnswerFigures& figures() const { return figures_; }

 private:
  const Options& options_;
  std::optional<ListLookup> lookup_;
  std::mt19937_64 random_;
  std::uint64_t commands_ = 0;
  std::uint64_t changeable_ = 0;  // answers so far with a byte that an expectation fixes
  AnswerFigures figures_;
};

}  // namespace vorsim
