// win_tick_driver COMn STEP_MS SECONDS LOG_FOLDER: the program's own connection and tick, without
// a window: connects to the port at 115200 8N1, sends a list of 4-byte lines with their CRC in
// auto mode with Loop for SECONDS, disconnects. The device end measures the intervals.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/dlg_core.h"
#include "app/text.h"

namespace {

class SilentView : public vor::DlgView {
 public:
  void SetPaneText(int, std::u16string) override {}
  void SetControlText(int, std::u16string) override {}
  void SetControlTextSource(int, const vor::TextSource&) override {}
  void SetControlTip(int, std::u16string) override {}
  void SetPaneNote(int, std::u16string) override {}
  // No window thread: what the workers post runs once the run is over (a posted action may stop
  // the timer, which a tick must not do itself).
  void Post(std::function<void()> action) override {
    std::lock_guard<std::mutex> hold(lock_);
    posted_.push_back(std::move(action));
  }
  void RunPosted() {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto& action : posted_) action();
    posted_.clear();
  }
  void ShowMessageBox(const std::u16string& text, vor::MessageIcon) override {
    std::fprintf(stderr, "message: %s\n", vor::ToUtf8(text).c_str());
  }
  void UpdateData(bool) override {}
  std::optional<std::string> ChooseCommandFile() override { return std::nullopt; }

 private:
  std::mutex lock_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: win_tick_driver COMn STEP_MS SECONDS LOG_FOLDER\n");
    return 2;
  }
  SilentView view;
  vor::DlgCore dlg(view);
  dlg.SetStartValues();
  vor::Settings settings;
  settings.port = vor::FromUtf8(argv[1]);
  settings.baudRate = 115200;
  settings.byteSize = 8;
  settings.stopBit = 0;
  settings.step = static_cast<std::uint32_t>(std::atoi(argv[2]));
  settings.logPath = vor::FromUtf8(argv[4]);
  settings.logHeader = u"# vororuder bench";
  dlg.LoadSettings(settings);
  vor::CommandList list;
  for (std::uint32_t line = 0; line < 16; ++line) {
    for (std::uint8_t k = 0; k < 4; ++k) {
      list.rows[line][k] = static_cast<std::uint8_t>(line * 16 + k + 1);
    }
    list.lengths[line] = 4;
  }
  list.count = 16;
  {
    std::u16string file = u"bench.cmd";
    vor::PiLock texts(dlg.m_shared.m_listTextsLock);
    dlg.m_shared.ReplaceList(list, file);
  }
  dlg.m_shared.StoreBoundCheck(IDC_LOOP, 1);
  dlg.m_shared.StoreBoundCheck(IDC_ADD_CRC, 1);
  dlg.m_shared.SetAutoMode();
  dlg.OnConnect();
  if (!dlg.IsConnected()) return 1;
  Sleep(static_cast<DWORD>(std::atoi(argv[3])) * 1000);
  dlg.OnDisconnect();
  view.RunPosted();
  return 0;
}
