#pragma once
// The texts the records are made of, written and read back: the elapsed seconds ("%f": digits,
// '.', six decimals), the clock text ("%02d:%02d:%02d") and the stamp "%f,%s," of both, which
// is the whole stamp record and the start of a command record, where "CMD," follows it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vor {

constexpr std::size_t kClockTextSize = 8;
constexpr std::size_t kElapsedDecimals = 6;
constexpr std::string_view kCommandMarker = "CMD,";
// What follows the integer digits of a stamp: ".dddddd,HH:MM:SS,".
constexpr std::size_t kStampTailSize = 1 + kElapsedDecimals + 1 + kClockTextSize + 1;
// More integer digits than this are no elapsed time of a run (over 30 000 years).
constexpr std::size_t kElapsedIntegerDigitsMax = 12;

// "%f" of elapsed_ms / 1000: six decimals, always a '.', whatever the locale; no allocation.
struct ElapsedText {
  explicit ElapsedText(double elapsed_ms);
  std::string_view View() const { return {text, size}; }
  char text[400];  // room for the largest double in fixed notation
  std::size_t size;
};

// The stamp "%f,%s,": elapsed seconds and clock text.
void AppendStamp(double elapsed_ms, std::string_view clock_text, std::string& out);

// Whether the kStampTailSize bytes at p are ".dddddd,HH:MM:SS," with a clock of a real time.
bool IsStampTail(const char* p);
// Whether digits are the integer part that "%f" prints: "0", or digits without a leading zero.
bool IsElapsedIntegerPart(std::string_view digits);
// The microseconds of an elapsed text "digits.dddddd"; none for any other text.
std::optional<std::int64_t> ElapsedMicros(std::string_view elapsed);
// Whether text is the start of a stamp (at least one integer digit), cut anywhere, or a whole
// stamp followed by the start of "CMD,": what a record cut short leaves at the end of a log.
bool IsStampStart(std::string_view text);

}  // namespace vor
