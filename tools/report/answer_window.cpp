#include "answer_window.h"

#include <algorithm>
#include "short_compare.h"

namespace vor::report {

void AnswerWindow::Add(std::string_view stored) {
  for (const char c : stored) {
    if (pending_cr_) {
      pending_cr_ = false;
      if (c == '\n') {
        Take('\n');
        continue;
      }
      Take('\r');
    }
    if (c == '\r') {
      pending_cr_ = true;
    } else {
      Take(c);
    }
  }
}

void AnswerWindow::Close() {
  if (pending_cr_) Take('\r');
  pending_cr_ = false;
  // Answers mostly repeat the one before: the preview is then already in place.
  const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size_, kAnswerPreviewSize));
  if (!SameText(preview_, {head_.data(), n})) {
    preview_.assign(head_.data(), n);
  }
}

void AnswerWindow::Clear() {
  // The preview stays until Close: a window is cleared for every command.
  size_ = 0;
  hash_ = kHashStart;
  pending_cr_ = false;
}

}  // namespace vor::report
