#include "app/dlg_core.h"
#include "app/text.h"

namespace vor {

namespace {

std::u16string NotAnsweringText(const SharedState& shared, long error)
    VOR_REQUIRES(shared.m_listTextsLock) {
  return FormatText("%sが応答しなくなりました (Error code: %ld)",
                    ToUtf8(shared.PortShown()).c_str(), error);
}

}  // namespace

void DlgCore::DeviceWentAway(int error) {
  std::u16string text;
  {
    // Under the lock of the workers' pane texts, so that none posted after this replaces it.
    PiLock hold(m_shared.m_listTextsLock);
    if (!m_shared.MarkDeviceGone()) return;
    text = NotAnsweringText(m_shared, error);
    m_view.SetPaneText(0, text);
  }
  const std::uint64_t connection = m_nConnections.load();
  m_view.Post([this, connection, text] { OnDeviceGone(connection, text); });
}

// The device may have gone away meanwhile, found by a write: its message stays.
void DlgCore::ReportReadFailure(long error) {
  if (m_receiver.m_bRxFailureShown) return;
  m_receiver.m_bRxFailureShown = true;
  PiLock hold(m_shared.m_listTextsLock);
  if (!m_shared.DeviceGoneShown()) m_view.SetPaneText(0, NotAnsweringText(m_shared, error));
}

// The timer is stopped here, not by the tick that found the device gone: a tick cannot wait for
// its own timer. Until then the ticks return at once.
void DlgCore::OnDeviceGone(std::uint64_t connection, const std::u16string& text) {
  m_connection.m_windowThread.Claim();
  if (!m_connection.m_bConnected || connection != m_nConnections.load()) return;
  m_timer.Stop();
  m_connection.m_uTimerID = 0;
  m_view.ShowMessageBox(text + u"\n機器が戻ったら，切断してから接続し直してください．",
                        MessageIcon::Warning);
}

}  // namespace vor
