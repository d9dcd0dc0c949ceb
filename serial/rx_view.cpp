#include "serial/rx_view.h"

#include <algorithm>

namespace vor {

void AppendRxChar(std::u16string& running_text, char16_t c) {
  running_text.push_back(c);
  // Trimming in halves keeps the cost per character constant.
  if (running_text.size() > 2 * kRxTextBound) {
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

  const std::int64_t items_per_line = static_cast<std::int64_t>(linefeed) + 1;
  std::int64_t on_line = 0;
  std::u16string view;
  std::size_t j = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t start = j;
    while (j < end && newest(j) != u' ') ++j;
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
  for (std::size_t k = 0; k < n; ++k) {
    if (clear_before_next_) {
      text_.clear();
      clear_before_next_ = false;
    }
    AppendRxChar(text_, static_cast<char16_t>(bytes[k]));
    view_count_ = ++count;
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
  return clear_before_next_ ? std::u16string() : text_;
}

}  // namespace vor
