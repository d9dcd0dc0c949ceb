/*
 * Collects what the core shows and hands work from other threads to the thread that calls
 * RunPosted. Post queues an action and wakes that thread, which runs it with the lock released.
 * One mutex guards the queue and all the kept texts and counts, so the getters return copies.
 */
#include "run_view.h"

#include <utility>

#include "app/text.h"
#include "res/resource_ids.h"

namespace vor::run {

std::string OneLine(const std::u16string& text) {
  // Only line ends at the very end are dropped; those within become blanks, so "a\nb\n" gives "a
  // b".
  std::string line = ToUtf8(text);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

RunView::RunView(std::string list, std::function<void(const std::string&)> tell)
    : list_(std::move(list)), tell_(std::move(tell)) {}

void RunView::SetPaneText(int pane, std::u16string text) {
  if (pane != 0) return;
  std::lock_guard<std::mutex> hold(mutex_);
  message_ = std::move(text);
}

void RunView::SetControlText(int control_id, std::u16string text) {
  if (control_id != IDC_INTERVAL) return;
  std::lock_guard<std::mutex> hold(mutex_);
  interval_ = std::move(text);
}

void RunView::Post(std::function<void()> action) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    posted_.push_back(std::move(action));
  }
  posted_came_.notify_one();
}

void RunView::ShowMessageBox(const std::u16string& text, MessageIcon) {
  const std::string line = OneLine(text);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    boxes_.push_back(line);
  }
  // Called after the lock is released, so that slow output does not hold up the other threads.
  tell_(line);
}

// Told on the user-interface thread, which it wakes, so that --stop-on-fail ends the run at once.
void RunView::CommandWritten(std::uint32_t line, std::size_t count, std::size_t written) {
  if (written == count) return;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Counted before the action is posted, so whoever it wakes finds the figures up to date. A
    // line that fails twice adds two here but stays one entry in the set.
    ++incomplete_writes_;
    incomplete_lines_.insert(line);
  }
  // Post takes the same mutex, which is not recursive, so the block above must have released it.
  Post([this, line, count, written] {
    tell_(ToUtf8(FormatText("リストの%lu行目: 送信に失敗しました．%zuByte中%zuByteを送信しました",
                            static_cast<unsigned long>(line) + 1, count, written)));
  });
}

std::size_t RunView::RunPosted(std::optional<std::chrono::steady_clock::time_point> until) {
  std::size_t ran = 0;
  std::unique_lock<std::mutex> hold(mutex_);
  // Returns at once if something is queued already. The deadline limits this wait alone, not the
  // actions that follow.
  if (until) posted_came_.wait_until(hold, *until, [this] { return !posted_.empty(); });
  while (!posted_.empty()) {
    std::function<void()> action = std::move(posted_.front());
    posted_.pop_front();
    // Released while the action runs, since it may call Post or a getter. What it posts is run in
    // this same call.
    hold.unlock();
    action();
    ++ran;
    hold.lock();
  }
  return ran;
}

std::vector<std::string> RunView::Boxes() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return boxes_;
}

std::string RunView::LastInterval() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return ToUtf8(interval_);
}

std::string RunView::Message() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return ToUtf8(message_);
}

std::set<std::uint32_t> RunView::IncompleteLines() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return incomplete_lines_;
}

std::uint64_t RunView::IncompleteWrites() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return incomplete_writes_;
}

}  // namespace vor::run
