#pragma once
// Stamps of log pairs that tests write by themselves, not by the program: the records' elapsed
// time in µs, the clock from 10:00:00.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vor::test {

inline std::string GeneratedClock(std::int64_t elapsed_us) {
  const std::int64_t s = 10 * 3600 + elapsed_us / 1000000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  return text;
}

inline std::string GeneratedStamp(std::int64_t us) {
  char text[48];
  std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64 ",", us / 1000000, us % 1000000);
  return text + GeneratedClock(us) + ",";
}

}  // namespace vor::test
