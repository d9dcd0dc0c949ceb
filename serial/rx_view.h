#pragma once
// The received-data view: the running text split into items at single blanks, newest first,
// with a line break after every linefeed + 1 items.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "app/dlg_view.h"

namespace vor {

// With a very large clear threshold the running text would grow without end, and every byte
// would rebuild an ever longer view: only the newest kRxTextBound characters are kept and shown.
constexpr std::size_t kRxTextBound = 4096;

// Adds received bytes, one character each, to the running text (kept oldest first), trimming
// it to the bound.
void AppendRxBytes(std::u16string& running_text, const std::uint8_t* bytes, std::size_t n);

// The view of a running text (oldest first) holding count characters since the last clear.
std::u16string BuildRxView(std::u16string_view running_text, std::uint32_t count,
                           std::int32_t linefeed);

// The running text, shared by the receiver, which adds the characters of each read, and the
// window, which builds the view from it only when it shows it. The receiver's cost per byte so
// stays the same whatever the clear threshold; the view is that of the end of the latest read.
class RxRunningText final : public TextSource {
 public:
  // The receiver's steps for each byte of one read: the character goes in front, count (the
  // bytes since the last clear) grows, and at clear_at text and count are cleared. The text is
  // cleared only when the next byte comes, so the view of this read still shows it.
  void Take(const std::uint8_t* bytes, std::size_t n, std::uint32_t clear_at,
            std::int32_t linefeed, std::uint32_t& count);
  // The view as of the end of the latest read (at most kRxTextBound characters are copied).
  std::u16string Text() const override;
  // The running text kept (oldest first), for tests.
  std::u16string Kept() const;

 private:
  mutable std::mutex lock_;  // held for one read's characters or one copy of the bounded text
  std::u16string text_;      // oldest first
  std::uint32_t view_count_ = 0;
  std::int32_t linefeed_ = 0;
  bool clear_before_next_ = false;
};

}  // namespace vor
