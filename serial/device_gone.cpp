#include "app/dlg_core.h"
#include "app/text.h"

namespace vor {

void DlgCore::DeviceWentAway(int error) {
  const std::u16string text = FormatText("%sが応答しなくなりました (Error code: %ld)",
                                         ToUtf8(m_strPort).c_str(), static_cast<long>(error));
  {
    // Under the lock of the workers' pane texts, so that none posted after this replaces it.
    std::lock_guard<std::mutex> hold(m_listTextsLock);
    if (m_bDeviceGone.exchange(true)) return;
    m_view.SetPaneText(0, text);
  }
  const std::uint64_t connection = m_nConnections.load();
  m_view.Post([this, connection, text] { OnDeviceGone(connection, text); });
}

// The timer is stopped here, not by the tick that found the device gone: a tick cannot wait for
// its own timer. Until then the ticks return at once.
void DlgCore::OnDeviceGone(std::uint64_t connection, const std::u16string& text) {
  if (!m_bConnected || connection != m_nConnections.load()) return;
  m_timer.Stop();
  m_uTimerID = 0;
  m_view.ShowMessageBox(text + u"\n機器が戻ったら，切断してから接続し直してください．",
                        MessageIcon::Warning);
}

}  // namespace vor
