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
  dlg.m_strPort = vor::FromUtf8(argv[1]);
  dlg.m_dwBaudRate = 115200;
  dlg.m_byByteSize = 8;
  dlg.m_nStopBit = 0;
  dlg.m_uStep = static_cast<std::uint32_t>(std::atoi(argv[2]));
  dlg.m_strLogPath = vor::FromUtf8(argv[4]);
  dlg.m_strRawName = u"RAW_";
  dlg.m_strBinName = u"BIN_";
  dlg.m_strLogHeader = u"# vororuder bench";
  {
    vor::PiLock hold(dlg.m_lock);
    for (std::uint32_t line = 0; line < 16; ++line) {
      for (std::uint8_t k = 0; k < 4; ++k) dlg.m_byCmdList[line][k] = static_cast<std::uint8_t>(line * 16 + k + 1);
      dlg.m_byCmdLen[line] = 4;
    }
    dlg.m_nCmdCount = 16;
    dlg.m_bLoop = 1;
    dlg.m_bAddCrc = 1;
    dlg.m_nMode = 1;
    dlg.m_bAutoMode = 1;
  }
  dlg.OnConnect();
  if (!dlg.m_bConnected) return 1;
  Sleep(static_cast<DWORD>(std::atoi(argv[3])) * 1000);
  dlg.OnDisconnect();
  view.RunPosted();
  return 0;
}
