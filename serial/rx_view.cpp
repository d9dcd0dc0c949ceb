/*
 * Keeps received characters oldest first and turns their end into a view that reads newest first.
 * The receiver's Take appends, trims and clears under the lock; Text copies the bounded end with
 * its count under the same lock and builds the view after releasing it, so building never holds up
 * the receiver.
 */
#include "serial/rx_view.h"

#include <algorithm>

namespace vor {

void AppendRxBytes(std::u16string& running_text, const std::uint8_t* bytes, std::size_t n) {
  const std::size_t old_size = running_text.size();
  running_text.resize(old_size + n);
  std::copy(bytes, bytes + n, running_text.begin() + static_cast<std::ptrdiff_t>(old_size));
  // Trimming in halves keeps the cost per character constant.
  if (running_text.size() > 2 * kRxTextBound) {
    // At 8193 characters the oldest 4097 go; another 4097 must arrive before the next trim.
    running_text.erase(0, running_text.size() - kRxTextBound);
  }
}

std::u16string BuildRxView(std::u16string_view running_text, std::uint32_t count,
                           std::int32_t linefeed) {
  if (running_text.size() > kRxTextBound) {
    running_text.remove_prefix(running_text.size() - kRxTextBound);
  }
  // Newest first: position j of the text read backwards. It ends at its newest NUL.
  const std::size_t size = running_text.size();
  auto newest = [&](std::size_t j) { return running_text[size - 1 - j]; };
  std::size_t end = 0;
  while (end < size && newest(end) != u'\0') ++end;

  // Widened first, so the largest linefeed does not overflow.
  const std::int64_t items_per_line = static_cast<std::int64_t>(linefeed) + 1;
  std::int64_t on_line = 0;
  std::u16string view;
  std::size_t j = 0;
  // Here count limits items, not characters. With count 5 and linefeed 0, "AB CD" gives "DC ", a
  // line break, then "BA ".
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t start = j;
    while (j < end && newest(j) != u' ') ++j;
    // Two blanks in a row, or a blank as the newest character, lead here.
    if (j == start) break;  // an empty item ends the view
    if (on_line == items_per_line) {
      view += u"\r\n";
      on_line = 0;
    }
    for (std::size_t k = start; k < j; ++k) view.push_back(newest(k));
    view.push_back(u' ');
    ++on_line;
    if (j < end) ++j;  // the blank after the item
  }
  return view;
}

void RxRunningText::Take(const std::uint8_t* bytes, std::size_t n, std::uint32_t clear_at,
                         std::int32_t linefeed, std::uint32_t& count) {
  std::lock_guard<std::mutex> hold(lock_);
  // Byte by byte in effect, but in runs up to the next clear.
  for (std::size_t k = 0; k < n;) {
    if (clear_before_next_) {
      text_.clear();
      clear_before_next_ = false;
    }
    // With clear_at 10, count 8 and 5 bytes, a run of 2 reaches the clear and the other 3 start a
    // new text. A count already at the threshold gives runs of one byte.
    const std::uint64_t to_clear = count < clear_at ? clear_at - count : 1;
    const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(n - k, to_clear));
    AppendRxBytes(text_, bytes + k, run);
    k += run;
    count += static_cast<std::uint32_t>(run);
    // Saved before count is reset, so the view still covers the full text.
    view_count_ = count;
    if (count >= clear_at) {
      count = 0;
      clear_before_next_ = true;
    }
  }
  linefeed_ = linefeed;
}

std::u16string RxRunningText::Text() const {
  std::u16string newest;
  std::uint32_t count;
  std::int32_t linefeed;
  {
    std::lock_guard<std::mutex> hold(lock_);
    const std::size_t size = std::min(text_.size(), kRxTextBound);
    newest.assign(text_, text_.size() - size, size);
    count = view_count_;
    linefeed = linefeed_;
  }
  return BuildRxView(newest, count, linefeed);
}

std::u16string RxRunningText::Kept() const {
  std::lock_guard<std::mutex> hold(lock_);
  // A clear that is still pending counts as done here, unlike in Text.
  return clear_before_next_ ? std::u16string() : text_;
}

}  // namespace vor
