#pragma once
#include <cstdint>

namespace vor {
// A 32-bit truth value: 0 is false, 1 is true.
using BOOL32 = std::int32_t;
}  // namespace vor
