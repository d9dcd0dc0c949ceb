// Starts up as the program does, without a window: takes the command line, reads the settings
// and applies them to the window's state, then prints the members, the settings file's tooltip
// (its line ends as "\n") and its notice. What the program would tell before any window it
// prints instead, standard output for status 0, standard error otherwise, and ends with that
// status. The settings tests run copies of it under other names, from other folders.
#include <cstdio>
#include <string>
#include <vector>

#include "app/dlg_core.h"
#include "app/settings_lookup.h"
#include "app/start_up.h"
#include "app/text.h"
#include "settings_text.h"

namespace {

class SilentView : public vor::DlgView {
 public:
  void SetPaneText(int, std::u16string) override {}
  void SetControlText(int, std::u16string) override {}
  void SetControlTextSource(int, const vor::TextSource&) override {}
  void SetControlTip(int, std::u16string) override {}
  void SetPaneNote(int, std::u16string) override {}
  void Post(std::function<void()>) override {}
  void ShowMessageBox(const std::u16string&, vor::MessageIcon) override {}
  void UpdateData(bool) override {}
  std::optional<std::string> ChooseCommandFile() override { return std::nullopt; }
};

std::string OnOneLine(const std::u16string& text) {
  std::string line;
  for (const char c : vor::ToUtf8(text)) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const vor::StartUp start =
      vor::TakeCommandLine(std::vector<std::string>(argv + 1, argv + argc), {}, "man vororuder");
  if (start.exitStatus) {
    std::fputs(vor::ToUtf8(start.text).c_str(), *start.exitStatus == 0 ? stdout : stderr);
    return *start.exitStatus;
  }
  SilentView view;
  vor::DlgCore dlg(view);
  dlg.SetStartValues();
  dlg.LoadSettings(start.settings.values);
  std::fputs(vor::test::SettingsText(dlg).c_str(), stdout);
  std::printf("Tip=%s\n", OnOneLine(vor::SettingsTip(start.settings)).c_str());
  std::printf("Notice=%s\n", OnOneLine(vor::SettingsNotice(start.settings)).c_str());
  return 0;
}
