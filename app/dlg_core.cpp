#include "app/dlg_core.h"

namespace vor {

DlgCore::DlgCore(DlgView& view) : m_view(view) {}

// The process normally ends without destroying the window; an object that goes while connected
// must still not leave its threads running.
DlgCore::~DlgCore() {
  m_connection.m_windowThread.Claim();
  if (m_connection.m_bConnected) TearDownConnection();
}

// Start-up, before any worker runs: it gives the workers' parts their start values too.
void DlgCore::SetStartValues() {
  m_connection.m_windowThread.Claim();
  m_receiver.m_receiverThread.Claim();
  m_tick.m_tickThread.Claim();
  m_shared.SetStartValues();
  m_tick.m_dPrevElapsedMs = 0.0;
  m_connection.m_bConnected = 0;
  m_receiver.m_nRxCount = 0;
}

bool DlgCore::IsConnected() const {
  m_connection.m_windowThread.Claim();
  return m_connection.m_bConnected != 0;
}

std::u16string DlgCore::RawFile() const {
  m_connection.m_windowThread.Claim();
  return m_connection.m_strRawFile;
}

std::u16string DlgCore::BinFile() const {
  m_connection.m_windowThread.Claim();
  return m_connection.m_strBinFile;
}

std::u16string DlgCore::ExcFile() const {
  m_connection.m_windowThread.Claim();
  return m_connection.m_strExcFile;
}

void DlgCore::ReportWarning(const std::u16string& text) {
  m_shared.SetPaneUnlessDeviceGone(m_view, text);
  PostWarningBox(text);
}

void DlgCore::PostWarningBox(std::u16string text) {
  m_view.Post([this, text = std::move(text)] { m_view.ShowMessageBox(text, MessageIcon::Warning); });
}

}  // namespace vor
