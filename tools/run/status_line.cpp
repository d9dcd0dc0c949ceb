/*
 * Writes status and messages to standard error; shown_ is set only on a terminal, so Tell and
 * Finish add nothing to plain output.
 */
#include "status_line.h"

#include <cstdio>

namespace vor::run {

namespace {
// Back to the first column, then erase to the end, so a shorter text leaves no remains.
constexpr char kEraseLine[] = "\r\x1b[K";
}  // namespace

void StatusLine::Show(const std::string& text) {
  if (terminal_) {
    std::fprintf(stderr, "%s%s", kEraseLine, text.c_str());
    shown_ = true;
  } else {
    std::fprintf(stderr, "vororuder-run: %s\n", text.c_str());
  }
  std::fflush(stderr);
}

void StatusLine::Tell(const std::string& line) {
  if (shown_) std::fputs(kEraseLine, stderr);
  shown_ = false;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void StatusLine::Finish() {
  if (shown_) std::fputc('\n', stderr);
  shown_ = false;
  std::fflush(stderr);
}

}  // namespace vor::run
