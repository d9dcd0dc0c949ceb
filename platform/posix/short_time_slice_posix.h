#pragma once
#include <cstdint>

namespace vor {
// The slice asked for: with a busy program on the processor, a wake-up waits for about this
// long at most (the default slice is some milliseconds).
constexpr std::uint64_t kShortTimeSliceNs = 100000;
}  // namespace vor
