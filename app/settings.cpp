#include "app/settings.h"

#include "app/dlg_core.h"
#include "app/ini_file.h"
#include "platform/executable_path.h"
#include "platform/file_system.h"

namespace vor {

namespace {

// Far beyond any settings file; a larger file is not one.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

IniFile ReadIniFile(const std::string& path) {
  std::string bytes;
  if (ReadRegularFile(path, kMaxSettingsBytes, bytes) != 0) return IniFile();
  return IniFile::Parse(bytes);
}

}  // namespace

std::string SettingsPathForExecutable(const std::string& exe_path) {
  if (exe_path.empty()) return {};
  // Windows takes "/" as well as its own separator.
  const std::size_t name_start =
      exe_path.find_last_of(std::string{'/', static_cast<char>(kPathSeparator)}) + 1;  // npos + 1 is 0
  const std::size_t dot = exe_path.rfind('.');
  const std::size_t base_end = dot != std::string::npos && dot >= name_start ? dot : exe_path.size();
  return exe_path.substr(0, base_end) + ".ini";
}

void LoadSettingsFile(DlgCore& dlg, const std::string& ini_path) {
  const IniFile ini = ReadIniFile(ini_path);
  dlg.m_strPort = ini.ReadText(u"Com", u"Port", u"COM1");
  dlg.m_dwBaudRate = ini.ReadInt(u"Com", u"BR", 9600);
  dlg.m_byParity = static_cast<std::uint8_t>(ini.ReadInt(u"Com", u"PARITY", 0));
  dlg.m_nStopBit = static_cast<std::int32_t>(ini.ReadInt(u"Com", u"STOPBIT", 1));
  dlg.m_byFPar = static_cast<std::uint8_t>(ini.ReadInt(u"Com", u"FPAR", 0));
  dlg.m_byByteSize = static_cast<std::uint8_t>(ini.ReadInt(u"Com", u"BYTESIZE", 8));
  dlg.m_uStep = ini.ReadInt(u"Main", u"Step", 1000);
  dlg.m_strLogPath = ini.ReadText(u"Main", u"Path", u"./");
  dlg.m_strRawName = ini.ReadText(u"Main", u"RAWName", u"RAW_");
  dlg.m_strBinName = ini.ReadText(u"Main", u"BINName", u"BIN_");
  dlg.m_nLogLim = static_cast<std::int32_t>(ini.ReadInt(u"Main", u"Loglim", 20));
  dlg.m_strLogHeader = ini.ReadText(u"Main", u"Logheader", u"#");
  dlg.m_nLinefeed = static_cast<std::int32_t>(ini.ReadInt(u"Main", u"Linefeed", 20));
  std::u16string command = ini.ReadText(u"Cmd", u"CID", u"12,34,56,78,90");
  std::lock_guard<std::mutex> hold(dlg.m_lock);
  dlg.m_strCmd = std::move(command);
}

void DlgCore::LoadSettings() { LoadSettingsFile(*this, SettingsPathForExecutable(ExecutablePath())); }

}  // namespace vor
