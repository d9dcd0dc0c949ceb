/*
 * Turns the text of a --reply option into a rule, and the rule into the bytes that answer a
 * command. ParseReplyRule tells the forms apart by prefix and passes a fixed answer through
 * UnescapeC, so a bad escape fails at parsing and ReplyTo needs no error path. Failure is an empty
 * optional; only ParseReplyRule words the message.
 */
#include "reply_rule.h"

#include <cctype>
#include <cstdlib>

namespace vorsim {

namespace {

int DigitValue(char c, int base) {
  const int v = std::isdigit(static_cast<unsigned char>(c))    ? c - '0'
                : std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                               : base;
  return v < base ? v : -1;
}

}  // namespace

std::optional<std::string> UnescapeC(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    const char c = text[i];
    switch (c) {
      case 'r':
        out += '\r';
        continue;
      case 'n':
        out += '\n';
        continue;
      case 't':
        out += '\t';
        continue;
      case '\\':
        out += '\\';
        continue;
      default:
        break;
    }
    int base = 8;
    std::size_t max_digits = 3;
    if (c == 'x') {
      base = 16;
      max_digits = 2;
      ++i;
    }
    int value = 0;
    std::size_t digits = 0;
    for (; digits < max_digits && i < text.size() && DigitValue(text[i], base) >= 0; ++digits, ++i)
      value = value * base + DigitValue(text[i], base);
    // Three octal digits can exceed a byte: \377 is 255 and passes, \400 is 256 and is refused.
    if (digits == 0 || value > 0xFF) return std::nullopt;
    out += static_cast<char>(value);
    // i stands past the last digit, and the loop's own ++i follows; without this step back, the B
    // in \x41B would be lost.
    --i;
  }
  return out;
}

std::optional<ReplyRule> ParseReplyRule(std::string_view spec, std::string& error) {
  ReplyRule rule;
  if (spec == "none") return rule;
  if (spec == "echo") {
    rule.kind = ReplyRule::Kind::kEcho;
    return rule;
  }
  if (spec.starts_with("fixed:")) {
    const auto text = UnescapeC(spec.substr(6));
    if (!text) {
      error = "bad escape in --reply " + std::string(spec);
      return std::nullopt;
    }
    rule.kind = ReplyRule::Kind::kFixed;
    rule.fixed = *text;
    return rule;
  }
  if (spec.starts_with("flood:")) {
    rule.kind = ReplyRule::Kind::kFlood;
    const std::string rate(spec.substr(6));
    if (rate == "max") return rule;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(rate.c_str(), &end, 10);
    // strtoull itself skips blanks and takes a sign, so the first character must be a digit: "-5"
    // and " 5" are refused, as are "5k" and "0".
    if (!rate.empty() && *end == '\0' && v > 0 &&
        std::isdigit(static_cast<unsigned char>(rate[0]))) {
      rule.flood_rate = v;
      return rule;
    }
  }
  error = "bad --reply " + std::string(spec) + " (none, echo, fixed:TEXT, flood:N or flood:max)";
  return std::nullopt;
}

std::string ReplyTo(const ReplyRule& rule, const std::string& command) {
  switch (rule.kind) {
    case ReplyRule::Kind::kEcho:
      return command;
    case ReplyRule::Kind::kFixed:
      return rule.fixed;
    // An empty string means no answer; "fixed:" with no text after it gives the same.
    default:
      return {};
  }
}

}  // namespace vorsim
