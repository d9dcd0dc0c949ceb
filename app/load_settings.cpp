#include "app/dlg_core.h"
#include "app/settings.h"
#include "app/settings_lookup.h"

namespace vor {

void DlgCore::LoadSettings(const Settings& settings) {
  m_strPort = settings.port;
  m_dwBaudRate = settings.baudRate;
  m_byParity = settings.parity;
  m_nStopBit = settings.stopBit;
  m_byFPar = settings.fPar;
  m_byByteSize = settings.byteSize;
  m_uStep = settings.step;
  m_strLogPath = settings.logPath;
  m_strRawName = settings.rawName;
  m_strBinName = settings.binName;
  m_nLogLim = settings.logLim;
  m_strLogHeader = settings.logHeader;
  m_nLinefeed = settings.linefeed;
  PiLock hold(m_lock);
  m_strCmd = settings.cmd;
}

void DlgCore::InitState(const SettingsFile& settings) {
  SetStartValues();
  LoadSettings(settings.values);
}

// A settings file that was not taken is told once there is a pane to tell it in.
void DlgCore::ShowStartState(const SettingsFile& settings) {
  const std::u16string notice = SettingsNotice(settings);
  m_view.SetPaneText(0, notice.empty() ? u"COMに接続してください" : notice);
  m_view.SetPaneText(1, u"未接続");
  m_strSettingsTip = SettingsTip(settings);
  m_view.SetPaneNote(1, m_strSettingsTip);
  m_view.UpdateData(false);
}

}  // namespace vor
