#pragma once
// Where each command stands in the run's time: the elapsed time of a later connection in the
// same files starts anew, so the run's time goes on from the last command before it.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "pair_parser.h"

namespace vor::report {

struct CommandTime {
  double time_s = 0;                       // since the first connection's start
  std::optional<std::uint64_t> interval_us;  // since the command before, in the same connection
};

class RunClock {
 public:
  CommandTime Next(const Command& c) {
    if (c.connection != connection_) {
      connection_ = c.connection;
      base_s_ = last_s_;
      last_us_.reset();
    }
    CommandTime t;
    t.time_s = base_s_ + static_cast<double>(c.elapsed_us) / 1e6;
    last_s_ = std::max(last_s_, t.time_s);
    if (last_us_ && c.elapsed_us >= *last_us_) {
      t.interval_us = static_cast<std::uint64_t>(c.elapsed_us - *last_us_);
    }
    last_us_ = c.elapsed_us;
    return t;
  }
  double LastTime() const { return last_s_; }

 private:
  std::uint32_t connection_ = 0;
  double base_s_ = 0;
  double last_s_ = 0;
  std::optional<std::int64_t> last_us_;
};

}  // namespace vor::report
