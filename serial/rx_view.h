#pragma once
// The received-data view: the running text split into items at single blanks, newest first,
// with a line break after every linefeed + 1 items.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vor {

// With a very large clear threshold the running text would grow without end, and every byte
// would rebuild an ever longer view: only the newest kRxTextBound characters are kept and shown.
constexpr std::size_t kRxTextBound = 4096;

// Adds one received character to the running text (kept oldest first), trimming it to the bound.
void AppendRxChar(std::u16string& running_text, char16_t c);

// The view of a running text (oldest first) holding count characters since the last clear.
std::u16string BuildRxView(std::u16string_view running_text, std::uint32_t count,
                           std::int32_t linefeed);

}  // namespace vor
