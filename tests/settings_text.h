#pragma once
// The fourteen settings members as "Key=value" lines in the settings file's order, so that the
// settings tests and the probe program describe them the same way.
#include <string>

#include "app/dlg_core.h"
#include "app/text.h"

namespace vor::test {

inline std::string SettingsText(const DlgCore& dlg) {
  const auto line = [](const char* key, const std::string& value) {
    return std::string(key) + "=" + value + "\n";
  };
  return line("Port", ToUtf8(dlg.m_strPort)) + line("BR", std::to_string(dlg.m_dwBaudRate)) +
         line("PARITY", std::to_string(dlg.m_byParity)) +
         line("STOPBIT", std::to_string(dlg.m_nStopBit)) +
         line("FPAR", std::to_string(dlg.m_byFPar)) +
         line("BYTESIZE", std::to_string(dlg.m_byByteSize)) +
         line("Step", std::to_string(dlg.m_uStep)) + line("Path", ToUtf8(dlg.m_strLogPath)) +
         line("RAWName", ToUtf8(dlg.m_strRawName)) + line("BINName", ToUtf8(dlg.m_strBinName)) +
         line("Loglim", std::to_string(dlg.m_nLogLim)) +
         line("Logheader", ToUtf8(dlg.m_strLogHeader)) +
         line("Linefeed", std::to_string(dlg.m_nLinefeed)) + line("CID", ToUtf8(dlg.m_strCmd));
}

}  // namespace vor::test
