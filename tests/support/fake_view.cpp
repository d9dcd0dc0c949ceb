/*
 * Keeps what the handlers show behind one mutex, so they may call from other threads while a test
 * reads. Pane and control texts are appended, and the last entry is the current text; tips and
 * notes keep just the latest. Posted actions wait in a queue until the test runs them. The getters
 * return copies, which stay valid once the lock is released.
 */
#include "support/fake_view.h"

namespace vor::test {

void FakeView::SetPaneText(int pane, std::u16string text) {
  std::lock_guard<std::mutex> hold(mutex_);
  panes_[pane].push_back(std::move(text));
}

void FakeView::SetControlText(int control_id, std::u16string text) {
  std::lock_guard<std::mutex> hold(mutex_);
  controls_[control_id].push_back(std::move(text));
}

// Made at once, so the history holds what every hand-over would have shown.
void FakeView::SetControlTextSource(int control_id, const TextSource& source) {
  // Takes no lock here: SetControlText locks the same mutex, which is not recursive.
  SetControlText(control_id, source.Text());
}

void FakeView::SetControlTip(int control_id, std::u16string text) {
  std::lock_guard<std::mutex> hold(mutex_);
  tips_[control_id] = std::move(text);
}

void FakeView::SetPaneNote(int pane, std::u16string text) {
  std::lock_guard<std::mutex> hold(mutex_);
  pane_notes_[pane] = std::move(text);
}

std::u16string FakeView::PaneNote(int pane) const {
  std::lock_guard<std::mutex> hold(mutex_);
  // A lookup with find adds no entry; a pane without a note reads as empty text.
  auto it = pane_notes_.find(pane);
  return it == pane_notes_.end() ? std::u16string() : it->second;
}

std::u16string FakeView::Tip(int control_id) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = tips_.find(control_id);
  return it == tips_.end() ? std::u16string() : it->second;
}

void FakeView::Post(std::function<void()> action) {
  std::lock_guard<std::mutex> hold(mutex_);
  posted_.push_back(std::move(action));
}

std::size_t FakeView::PostedWaiting() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return posted_.size();
}

std::size_t FakeView::RunPosted() {
  std::size_t ran = 0;
  for (;;) {
    std::vector<std::function<void()>> taken;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // The batch is taken out under the lock but run without it, since an action may call back
      // into this view. What it posts lands in the emptied queue for the next round: two actions,
      // the first posting a third, run as 2 and then 1, and 3 is returned.
      taken.swap(posted_);
    }
    if (taken.empty()) return ran;
    for (auto& action : taken) action();
    ran += taken.size();
  }
}

void FakeView::ShowMessageBox(const std::u16string& text, MessageIcon icon) {
  std::lock_guard<std::mutex> hold(mutex_);
  messages_.push_back({text, icon});
}

void FakeView::UpdateData(bool save_and_validate) {
  std::lock_guard<std::mutex> hold(mutex_);
  // The conditional picks the counter itself, not a copy, so the increment reaches the member.
  ++(save_and_validate ? update_save_ : update_load_);
}

std::optional<std::string> FakeView::ChooseCommandFile() {
  std::lock_guard<std::mutex> hold(mutex_);
  // The choice is not used up: later calls return it too until SetNextChoice replaces it.
  return next_choice_;
}

std::u16string FakeView::Pane(int pane) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = panes_.find(pane);
  return it == panes_.end() || it->second.empty() ? std::u16string() : it->second.back();
}

std::u16string FakeView::Control(int control_id) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = controls_.find(control_id);
  return it == controls_.end() || it->second.empty() ? std::u16string() : it->second.back();
}

std::vector<std::u16string> FakeView::PaneHistory(int pane) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = panes_.find(pane);
  return it == panes_.end() ? std::vector<std::u16string>() : it->second;
}

std::vector<std::u16string> FakeView::ControlHistory(int control_id) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = controls_.find(control_id);
  return it == controls_.end() ? std::vector<std::u16string>() : it->second;
}

std::vector<ShownMessage> FakeView::Messages() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return messages_;
}

int FakeView::UpdateDataCalls(bool save_and_validate) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return save_and_validate ? update_save_ : update_load_;
}

void FakeView::SetNextChoice(std::optional<std::string> path) {
  std::lock_guard<std::mutex> hold(mutex_);
  next_choice_ = std::move(path);
}

}  // namespace vor::test
