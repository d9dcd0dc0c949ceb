#include "app/settings.h"

#include <cerrno>
#include <new>

#include "app/dlg_core.h"
#include "app/ini_file.h"
#include "app/text.h"
#include "platform/executable_path.h"
#include "platform/file_system.h"

namespace vor {

namespace {

// The file's settings, or none (every read gives its default) with the notice why.
IniFile ReadIniFile(const std::string& path, std::u16string& notice) {
  std::string bytes;
  const int error = ReadRegularFile(path, kMaxSettingsFileBytes, bytes);
  if (error == kErrorTooLarge) {
    notice = FormatText("設定ファイルが最大サイズ(%zu Byte)を超えています．既定値を使用します．%s",
                        kMaxSettingsFileBytes, path.c_str());
  } else if (error != 0 && error != ENOENT) {
    notice = FormatText("設定ファイルを読み込めませんでした．既定値を使用します．%s: %s",
                        path.c_str(), FileErrorText(error).c_str());
  }
  return error == 0 ? IniFile::Parse(bytes) : IniFile();
}

// Running out of memory while reading gives the defaults too: the program still starts.
IniFile ReadIniFileOrNothing(const std::string& path, std::u16string& notice) {
  try {
    return ReadIniFile(path, notice);
  } catch (const std::bad_alloc&) {
    notice = u"メモリが不足しています．設定ファイルを読み込めませんでした．既定値を使用します．";
    return IniFile();
  }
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

std::u16string LoadSettingsFile(DlgCore& dlg, const std::string& ini_path) {
  std::u16string notice;
  const IniFile ini = ReadIniFileOrNothing(ini_path, notice);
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
  PiLock hold(dlg.m_lock);
  dlg.m_strCmd = std::move(command);
  return notice;
}

std::u16string DlgCore::LoadSettings() {
  return LoadSettingsFile(*this, SettingsPathForExecutable(ExecutablePath()));
}

void DlgCore::ShowStartTexts(const std::u16string& settings_notice) {
  m_view.SetPaneText(0, settings_notice.empty() ? u"COMに接続してください" : settings_notice);
  m_view.SetPaneText(1, u"未接続");
}

}  // namespace vor
