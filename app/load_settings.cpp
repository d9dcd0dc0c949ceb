/*
 * Moves the settings between the Settings struct and the members, and brings the window to its
 * first state. InitState resets the members and loads the file's values into them; ShowStartState,
 * which runs once the status bar exists, shows the result in panes and controls. Most values
 * belong to the window's thread, two to the receiver's, and the command list text to the shared
 * state behind its lock.
 */
#include "app/dlg_core.h"
#include "app/settings.h"
#include "app/settings_lookup.h"

namespace vor {

// Start-up, before any worker runs: the receiver's limits are handed to it here.
void DlgCore::LoadSettings(const Settings& settings) {
  m_connection.m_windowThread.Claim();
  m_receiver.m_receiverThread.Claim();
  m_connection.m_strPort = settings.port;
  m_connection.m_dwBaudRate = settings.baudRate;
  m_connection.m_byParity = settings.parity;
  m_connection.m_nStopBit = settings.stopBit;
  m_connection.m_byFPar = settings.fPar;
  m_connection.m_byByteSize = settings.byteSize;
  m_connection.m_uStep = settings.step;
  m_connection.m_strLogPath = settings.logPath;
  m_connection.m_strRawName = settings.rawName;
  m_connection.m_strBinName = settings.binName;
  m_connection.m_strExcName = settings.excName;
  m_receiver.m_nLogLim = settings.logLim;
  m_connection.m_strLogHeader = settings.logHeader;
  m_receiver.m_nLinefeed = settings.linefeed;
  // Reaches only the shared member; the edit shows it once ShowStartState calls UpdateData(false).
  m_shared.StoreBoundText(IDC_CMD, settings.cmd);
}

// Claims the receiver's role too, since m_nLogLim and m_nLinefeed are its members. The command is
// the text last stored in the shared state, which may differ from the file's.
Settings DlgCore::CurrentSettings() const {
  m_connection.m_windowThread.Claim();
  m_receiver.m_receiverThread.Claim();
  Settings settings;
  settings.port = m_connection.m_strPort;
  settings.baudRate = m_connection.m_dwBaudRate;
  settings.parity = m_connection.m_byParity;
  settings.stopBit = m_connection.m_nStopBit;
  settings.fPar = m_connection.m_byFPar;
  settings.byteSize = m_connection.m_byByteSize;
  settings.step = m_connection.m_uStep;
  settings.logPath = m_connection.m_strLogPath;
  settings.rawName = m_connection.m_strRawName;
  settings.binName = m_connection.m_strBinName;
  settings.excName = m_connection.m_strExcName;
  settings.logLim = m_receiver.m_nLogLim;
  settings.logHeader = m_connection.m_strLogHeader;
  settings.linefeed = m_receiver.m_nLinefeed;
  settings.cmd = m_shared.Values().cmd;
  return settings;
}

void DlgCore::InitState(const SettingsFile& settings) {
  SetStartValues();
  LoadSettings(settings.values);
}

// A settings file that was not taken is told once there is a pane to tell it in.
void DlgCore::ShowStartState(const SettingsFile& settings) {
  m_connection.m_windowThread.Claim();
  const std::u16string notice = SettingsNotice(settings);
  // The notice is empty when the file was read and also when none exists, so a missing file shows
  // the normal prompt.
  m_view.SetPaneText(0, notice.empty() ? u"COMに接続してください" : notice);
  m_view.SetPaneText(1, u"未接続");
  m_connection.m_strSettingsTip = SettingsTip(settings);
  m_view.SetPaneNote(1, m_connection.m_strSettingsTip);
  m_view.UpdateData(false);
}

}  // namespace vor
