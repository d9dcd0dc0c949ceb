#pragma once
// A DlgView that records what the handlers show, for tests without a window.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/dlg_view.h"

namespace vor::test {

struct ShownMessage {
  std::u16string text;
  MessageIcon icon;
};

class FakeView : public DlgView {
 public:
  void SetPaneText(int pane, std::u16string text) override;
  void SetControlText(int control_id, std::u16string text) override;
  void SetControlTextSource(int control_id, const TextSource& source) override;
  void SetControlTip(int control_id, std::u16string text) override;
  void SetPaneNote(int pane, std::u16string text) override;
  void Post(std::function<void()> action) override;
  void ShowMessageBox(const std::u16string& text, MessageIcon icon) override;
  void UpdateData(bool save_and_validate) override;
  std::optional<std::string> ChooseCommandFile() override;

  std::u16string Pane(int pane) const;
  std::u16string Control(int control_id) const;
  // Every text a pane or control was given, oldest first.
  std::vector<std::u16string> PaneHistory(int pane) const;
  std::vector<std::u16string> ControlHistory(int control_id) const;
  std::u16string Tip(int control_id) const;
  std::u16string PaneNote(int pane) const;
  std::vector<ShownMessage> Messages() const;
  // Runs what was posted, oldest first, on the calling thread as the window's thread would;
  // what the actions post meanwhile runs too. Returns how many ran.
  std::size_t RunPosted();
  // How many posted actions wait to run: what a test waits for before it runs them.
  std::size_t PostedWaiting() const;
  int UpdateDataCalls(bool save_and_validate) const;

  // What the next ChooseCommandFile returns (nothing: the operator cancels).
  void SetNextChoice(std::optional<std::string> path);

 private:
  mutable std::mutex mutex_;
  std::map<int, std::vector<std::u16string>> panes_;
  std::map<int, std::vector<std::u16string>> controls_;
  std::map<int, std::u16string> tips_;
  std::map<int, std::u16string> pane_notes_;
  std::vector<ShownMessage> messages_;
  std::vector<std::function<void()>> posted_;
  int update_save_ = 0;
  int update_load_ = 0;
  std::optional<std::string> next_choice_;
};

}  // namespace vor::test
