#include "app/dlg_core.h"
#include "app/settings.h"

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

void DlgCore::ShowStartTexts(const std::u16string& settings_notice) {
  m_view.SetPaneText(0, settings_notice.empty() ? u"COMに接続してください" : settings_notice);
  m_view.SetPaneText(1, u"未接続");
}

}  // namespace vor
