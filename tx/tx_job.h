#pragma once
// What one tick sends, taken from the shared state in one hold of its lock and written from
// this private copy, so a staging made meanwhile never alters the bytes of a write in progress.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vor {

struct TxJob {
  enum class Kind : std::uint8_t { kNone, kManual, kAuto } kind = Kind::kNone;
  std::array<std::uint8_t, 512> bytes{};
  std::size_t count = 0;
  std::uint64_t staging = 0;          // manual: which staging this is
  std::uint32_t line = 0;             // auto: index of the list line
  std::uint64_t list_generation = 0;  // auto: the list it was taken from
};

}  // namespace vor
