#include "app/dlg_core.h"


namespace vor {

DlgCore::DlgCore(DlgView& view) : m_view(view) {}

// The process normally ends without destroying the window; an object that goes while connected
// must still not leave its threads running.
DlgCore::~DlgCore() {
  if (m_bConnected) TearDownConnection();
}

void DlgCore::SetStartValues() {
  PiLock hold(m_lock);
  m_dPrevElapsedMs = 0.0;
  m_dElapsedMs = 0.0;
  m_bConnected = 0;
  m_bTxPending = 0;
  m_nCmdIndex = 0;
  m_nRxCount = 0;
  m_bAutoMode = 0;
}

void DlgCore::ReportWarning(const std::u16string& text) {
  SetWorkerPaneText(text);
  PostWarningBox(text);
}

void DlgCore::SetWorkerPaneText(const std::u16string& text) {
  std::lock_guard<std::mutex> hold(m_listTextsLock);
  if (!m_bDeviceGone) m_view.SetPaneText(0, text);
}

void DlgCore::PostWarningBox(std::u16string text) {
  m_view.Post([this, text = std::move(text)] { m_view.ShowMessageBox(text, MessageIcon::Warning); });
}

}  // namespace vor
