#pragma once
// The fifteen settings members as "Key=value" lines in the settings file's order, so that the
// settings tests and the probe program describe them the same way.
#include <string>

#include "app/dlg_core.h"
#include "app/text.h"

namespace vor::test {

inline std::string SettingsText(const DlgCore& dlg) {
  const Settings s = dlg.CurrentSettings();
  const auto line = [](const char* key, const std::string& value) {
    return std::string(key) + "=" + value + "\n";
  };
  return line("Port", ToUtf8(s.port)) + line("BR", std::to_string(s.baudRate)) +
         line("PARITY", std::to_string(s.parity)) + line("STOPBIT", std::to_string(s.stopBit)) +
         line("FPAR", std::to_string(s.fPar)) + line("BYTESIZE", std::to_string(s.byteSize)) +
         line("Step", std::to_string(s.step)) + line("Path", ToUtf8(s.logPath)) +
         line("RAWName", ToUtf8(s.rawName)) + line("BINName", ToUtf8(s.binName)) +
         line("EXCName", ToUtf8(s.excName)) +
         line("Loglim", std::to_string(s.logLim)) + line("Logheader", ToUtf8(s.logHeader)) +
         line("Linefeed", std::to_string(s.linefeed)) + line("CID", ToUtf8(s.cmd));
}

}  // namespace vor::test
