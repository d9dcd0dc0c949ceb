/*
 * Writes the stamp and recognises it when it is read back, without depending on the locale.
 * IsStampTail wants a full tail at a known place, while IsStampStart accepts a text that stops
 * anywhere within the shape. ElapsedMicros leaves out the point and reads the digits as one whole
 * number, so no rounding enters.
 */
#include "log/record_format.h"

#include <charconv>

namespace vor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTwoDigits(const char* p, int below) {
  return IsDigit(p[0]) && IsDigit(p[1]) && (p[0] - '0') * 10 + (p[1] - '0') < below;
}

}  // namespace

// Initialising size is what fills text, which takes no terminating NUL: read it through View.
ElapsedText::ElapsedText(double elapsed_ms)
    : size(static_cast<std::size_t>(
          std::to_chars(text, text + sizeof text, elapsed_ms / 1000.0, std::chars_format::fixed,
                        static_cast<int>(kElapsedDecimals))
              .ptr -
          text)) {}

void AppendStamp(double elapsed_ms, std::string_view clock_text, std::string& out) {
  out += ElapsedText(elapsed_ms).View();
  out.push_back(',');
  out += clock_text;
  out.push_back(',');
}

bool IsStampTail(const char* p) {
  if (p[0] != '.') return false;
  for (std::size_t i = 1; i <= kElapsedDecimals; ++i) {
    if (!IsDigit(p[i])) return false;
  }
  // The clock begins at p + 8 and the last byte read is p[16].
  const char* clock = p + 1 + kElapsedDecimals + 1;
  // A leap second is 60.
  return p[1 + kElapsedDecimals] == ',' && IsTwoDigits(clock, 24) && clock[2] == ':' &&
         IsTwoDigits(clock + 3, 60) && clock[5] == ':' && IsTwoDigits(clock + 6, 61) &&
         clock[kClockTextSize] == ',';
}

bool IsElapsedIntegerPart(std::string_view digits) {
  if (digits.empty() || digits.size() > kElapsedIntegerDigitsMax) return false;
  for (const char c : digits) {
    if (!IsDigit(c)) return false;
  }
  // "0" passes, "012" does not.
  return digits[0] != '0' || digits.size() == 1;
}

std::optional<std::int64_t> ElapsedMicros(std::string_view elapsed) {
  const std::size_t dot = elapsed.find('.');
  if (dot == std::string_view::npos || elapsed.size() - dot - 1 != kElapsedDecimals ||
      !IsElapsedIntegerPart(elapsed.substr(0, dot))) {
    return std::nullopt;
  }
  std::int64_t micros = 0;
  for (std::size_t i = 0; i < elapsed.size(); ++i) {
    if (i == dot) continue;
    if (!IsDigit(elapsed[i])) return std::nullopt;
    // "12.000345" gives 12000345. With at most 12 + 6 digits the number stays below 10^18 and
    // cannot overflow.
    micros = micros * 10 + (elapsed[i] - '0');
  }
  return micros;
}

bool IsStampStart(std::string_view text) {
  // One character class per place after the integer digits: d digit, other characters as they are.
  static constexpr std::string_view kShape = ".dddddd,dd:dd:dd,CMD,";
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) ++digits;
  if (digits == 0 || digits > kElapsedIntegerDigitsMax) return false;
  const std::string_view rest = text.substr(digits);
  if (rest.size() > kShape.size()) return false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Only the places present are compared: "12.34" passes, "12.34," fails because the shape still
    // wants a digit there.
    if (kShape[i] == 'd' ? !IsDigit(rest[i]) : rest[i] != kShape[i]) return false;
  }
  return true;
}

}  // namespace vor
