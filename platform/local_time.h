#pragma once
#include <ctime>

namespace vor {
// The local calendar time of a moment, safe to call from any thread.
std::tm LocalTime(std::time_t moment);
}  // namespace vor
