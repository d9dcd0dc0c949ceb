#pragma once
// How the simulated device answers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorsim {

struct ReplyRule {
  enum class Kind { kNone, kEcho, kFixed, kFlood };
  Kind kind = Kind::kNone;
  std::string fixed;  // kFixed: the answer to every command
  std::optional<std::uint64_t>
      flood_rate;  // kFlood: bytes per second; none for as fast as possible
};

// "none", "echo", "fixed:TEXT" or "flood:N" / "flood:max".
std::optional<ReplyRule> ParseReplyRule(std::string_view spec, std::string& error);

// C escapes: \r \n \t \0 \\ \xHH (one or two hex digits) and up to three octal digits.
std::optional<std::string> UnescapeC(std::string_view text);

// The answer to one complete command (the flood does not answer commands).
std::string ReplyTo(const ReplyRule& rule, const std::string& command);

}  // namespace vorsim
