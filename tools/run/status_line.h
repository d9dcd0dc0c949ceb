#pragma once
// Standard error while a run goes: one status line, rewritten in place on a terminal and
// written as a plain line every kPlainLineInterval otherwise, and the lines told between.
#include <chrono>
#include <string>

namespace vor::run {

constexpr std::chrono::milliseconds kTerminalLineInterval{250};
constexpr std::chrono::seconds kPlainLineInterval{10};

class StatusLine {
 public:
  explicit StatusLine(bool terminal) : terminal_(terminal) {}

  std::chrono::steady_clock::duration Interval() const {
    return terminal_ ? std::chrono::steady_clock::duration(kTerminalLineInterval)
                     : std::chrono::steady_clock::duration(kPlainLineInterval);
  }
  void Show(const std::string& text);
  // A line of its own; the status line comes back with the next Show.
  void Tell(const std::string& line);
  // Leaves the status line as it stands.
  void Finish();

 private:
  const bool terminal_;
  bool shown_ = false;  // the terminal's cursor stands at the end of a status line
};

}  // namespace vor::run
