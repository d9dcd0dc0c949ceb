#include "answer_window.h"

namespace vor::report {

void AnswerWindow::Take(std::uint8_t byte) {
  hash_ = (hash_ ^ byte) * 1099511628211ull;
  // One test per byte as before the bytes were kept: keep_ is the preview's size unless asked.
  if (size_ < keep_) (size_ < kAnswerPreviewSize ? preview_ : kept_).push_back(static_cast<char>(byte));
  ++size_;
}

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
      Take(static_cast<std::uint8_t>(c));
    }
  }
}

void AnswerWindow::Close() {
  if (pending_cr_) Take('\r');
  pending_cr_ = false;
}

void AnswerWindow::Clear() {
  const std::size_t keep = keep_;
  *this = AnswerWindow();
  keep_ = keep;
}

}  // namespace vor::report
