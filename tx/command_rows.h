#pragma once
// The shape of a command list in memory: its rows of bytes, as the list loader fills them and
// the tick sends them.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vor {

constexpr std::size_t kMaxCmdLines = 2000;
// A line of at most 255 bytes, with room for nothing else.
constexpr std::size_t kCmdRowBytes = 256;
using CmdRow = std::array<std::uint8_t, kCmdRowBytes>;

}  // namespace vor
