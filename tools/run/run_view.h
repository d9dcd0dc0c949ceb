#pragma once
// The core's view without a window: the runner's main thread is the user-interface thread, runs
// what the workers post, and tells each message box as a line on standard error.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/dlg_view.h"

namespace vor::run {

class RunView : public DlgView {
 public:
  // list: what the command-list dialog "chooses"; tell: writes one line of a message box.
  RunView(std::string list, std::function<void(const std::string&)> tell);

  void SetPaneText(int pane, std::u16string text) override;
  void SetControlText(int control_id, std::u16string text) override;
  void SetControlTextSource(int, const TextSource&) override {}
  void SetControlTip(int, std::u16string) override {}
  void SetPaneNote(int, std::u16string) override {}
  void Post(std::function<void()> action) override;
  void ShowMessageBox(const std::u16string& text, MessageIcon icon) override;
  void UpdateData(bool) override {}
  std::optional<std::string> ChooseCommandFile() override { return list_; }
  void CommandWritten(std::uint32_t line, std::size_t count, std::size_t written) override;

  // User-interface thread: runs what was posted, waiting until `until` for the first action
  // (none: not at all); returns how many ran.
  std::size_t RunPosted(std::optional<std::chrono::steady_clock::time_point> until = std::nullopt);

  // The texts of the boxes shown so far, each on one line, oldest first.
  std::vector<std::string> Boxes() const;
  // The interval the last tick measured, as the window shows it; empty before the first.
  std::string LastInterval() const;
  // Pane 0's latest text.
  std::string Message() const;
  // List lines whose write did not take all their bytes.
  std::uint64_t IncompleteWrites() const;
  // Their list indices.
  std::set<std::uint32_t> IncompleteLines() const;

 private:
  const std::string list_;
  const std::function<void(const std::string&)> tell_;
  mutable std::mutex mutex_;
  std::condition_variable posted_came_;
  std::deque<std::function<void()>> posted_;
  std::vector<std::string> boxes_;
  std::u16string interval_;
  std::u16string message_;
  std::uint64_t incomplete_writes_ = 0;
  std::set<std::uint32_t> incomplete_lines_;
};

// A text of the core on one line: its line ends become blanks.
std::string OneLine(const std::u16string& text);

}  // namespace vor::run
