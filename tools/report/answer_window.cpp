#include "answer_window.h"

namespace vor::report {

void AnswerWindow::Add(std::string_view stored) {
  const char* p = stored.data();
  const char* const end = p + stored.size();
  if (pending_cr_ && p != end) {
    pending_cr_ = false;
    Take(*p == '\n' ? *p++ : '\r');
  }
  // A CR is looked at with the byte after it, so that the state is kept only across calls.
  while (p != end) {
    const char c = *p++;
    if (c != '\r') {
      Take(c);
    } else if (p == end) {
      pending_cr_ = true;
    } else {
      Take(*p == '\n' ? *p++ : '\r');
    }
  }
}

}  // namespace vor::report
