#pragma once
// The sent-bytes text: how a transmitted command is shown and logged.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vor {

// One character per byte, its code the byte value, single blanks between. A zero byte adds no
// character; the blanks around it stay. No bytes give the empty text.
std::u16string FormatSentBytes(const std::uint8_t* bytes, std::size_t count);

}  // namespace vor
