/*
 * Decides what the simulated device answers to a command, and when. To looks the command up in the
 * list if there is one, else uses the reply rule, then applies the silent, wrong and jitter
 * options and keeps the figures.
 */
#include "answerer.h"

#include <algorithm>

#include "reply_rule.h"

namespace vorsim {

namespace {

struct Answer {
  std::string bytes;
  // The last position whose byte is fixed: the one --wrong-every changes.
  std::optional<std::size_t> fixed_at;
};

Answer ByRule(const ReplyRule& rule, const std::string& command) {
  Answer answer{ReplyTo(rule, command), std::nullopt};
  // An empty reply has no byte to change, and size() - 1 would wrap.
  if (!answer.bytes.empty()) answer.fixed_at = answer.bytes.size() - 1;
  return answer;
}

Answer ByExpectation(const vor::ExpectedAnswer& expected) {
  const std::vector<std::uint8_t> bytes = vor::MeetingAnswer(expected);
  Answer answer{std::string(bytes.begin(), bytes.end()), std::nullopt};
  // Searches from the back: if only the last of three bytes may be anything, fixed_at is 1.
  for (std::size_t i = expected.bytes.size(); i-- > 0;) {
    if (!expected.any[i]) {
      answer.fixed_at = i;
      break;
    }
  }
  return answer;
}

}  // namespace

Answerer::Answerer(const Options& options) : options_(options), random_(std::random_device()()) {
  if (options.answers) lookup_.emplace(*options.answers);
}

std::optional<DueAnswer> Answerer::To(const Command& command) {
  ++commands_;
  // Counts from 1, so 3 silences commands 3, 6 and 9, before any lookup.
  if (options_.silent_every != 0 && commands_ % options_.silent_every == 0) {
    ++figures_.unanswered;
    return std::nullopt;
  }
  const vor::ListCommand* line = lookup_ ? lookup_->Find(command.bytes) : nullptr;
  if (lookup_ && !line) ++figures_.not_in_list;
  Answer answer;
  if (line && line->expected) {
    ++figures_.from_list;
    answer = ByExpectation(*line->expected);
  } else {
    answer = ByRule(options_.reply, command.bytes);
  }
  if (answer.bytes.empty()) return std::nullopt;

  // Only answers with a fixed byte advance changeable_; the others don't use up a turn.
  if (options_.wrong_every != 0 && answer.fixed_at &&
      ++changeable_ % options_.wrong_every == 0) {
    // Inverting all bits guarantees a different byte.
    answer.bytes[*answer.fixed_at] = static_cast<char>(~answer.bytes[*answer.fixed_at]);
    figures_.changed.push_back(commands_);
  }
  std::int64_t delay_ns = options_.delay_ns;
  if (options_.jitter_ns > 0) {
    delay_ns += std::uniform_int_distribution<std::int64_t>(-options_.jitter_ns,
                                                            options_.jitter_ns)(random_);
  }
  if (options_.delay_ns > 0) {
    const double ms = static_cast<double>(delay_ns) / 1e6;
    figures_.delay_min_ms = std::min(figures_.delay_min_ms.value_or(ms), ms);
    figures_.delay_max_ms = std::max(figures_.delay_max_ms.value_or(ms), ms);
  }
  // Timed from the command's last byte, not from this call.
  return DueAnswer{command.last_byte_ns + delay_ns, std::move(answer.bytes)};
}

}  // namespace vorsim
