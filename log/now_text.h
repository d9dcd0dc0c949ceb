#pragma once
// Texts of the current local time: the clock text and the log files' name stamp.
#include <chrono>
#include <ctime>
#include <functional>
#include <string>

namespace vor {

// Kind 0: "%02d:%02d:%02d" (hour, minute, second). Kinds 1 and 2: "%04d%02d%02d%02d%02d%02d.csv"
// (year to second). Any other kind: the empty text. The clock is read anew at every call.
std::u16string FormatNowText(int kind);

// The clock text ("%02d:%02d:%02d") of an instant taken earlier: a thread that must not format
// takes the instant, another formats it. The test clock, when set, stands in for the instant.
std::u16string FormatClockText(std::chrono::system_clock::time_point at);

// Replaces the clock (local time) with the given one; an empty function restores local time.
void SetClockForTesting(std::function<std::tm()> clock);

}  // namespace vor
