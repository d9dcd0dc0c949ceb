#pragma once
#include <cstdint>

namespace vor {
// High-resolution monotonic counter and its counts per second.
std::int64_t ReadMonotonicCounter();
std::int64_t MonotonicCounterFrequency();
}  // namespace vor
