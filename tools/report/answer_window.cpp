#include "answer_window.h"

#include <algorithm>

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
  preview_.assign(head_.data(), std::min<std::uint64_t>(size_, kAnswerPreviewSize));
}

void AnswerWindow::Clear() {
  // The preview keeps its room: a window is cleared for every command.
  size_ = 0;
  hash_ = kHashStart;
  preview_.clear();
  kept_.clear();
  pending_cr_ = false;
}

}  // namespace vor::report
