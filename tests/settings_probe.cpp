// Loads the settings as the window does and prints them: the settings tests run a copy of it
// under another name, from another working directory.
#include <cstdio>

#include "app/dlg_core.h"
#include "settings_text.h"

namespace {

class SilentView : public vor::DlgView {
 public:
  void SetPaneText(int, std::u16string) override {}
  void SetControlText(int, std::u16string) override {}
  void SetControlTextSource(int, const vor::TextSource&) override {}
  void SetControlTip(int, std::u16string) override {}
  void Post(std::function<void()>) override {}
  void ShowMessageBox(const std::u16string&, vor::MessageIcon) override {}
  void UpdateData(bool) override {}
  std::optional<std::string> ChooseCommandFile() override { return std::nullopt; }
};

}  // namespace

int main() {
  SilentView view;
  vor::DlgCore dlg(view);
  dlg.SetStartValues();
  dlg.LoadSettings();
  std::fputs(vor::test::SettingsText(dlg).c_str(), stdout);
  return 0;
}
