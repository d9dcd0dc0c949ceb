#include "app/settings.h"

#include <new>

#include "app/ini_file.h"
#include "app/text.h"
#include "platform/file_system.h"

namespace vor {

namespace {

// The file's settings, or none (every read gives its default) with the error why.
IniFile ReadIniFile(const std::string& path, int& error) {
  try {
    std::string bytes;
    error = ReadRegularFile(path, kMaxSettingsFileBytes, bytes);
    return error == 0 ? IniFile::Parse(bytes) : IniFile();
  } catch (const std::bad_alloc&) {
    // Running out of memory while reading gives the defaults too: the program still starts.
    error = kErrorNoMemory;
    return IniFile();
  }
}

// Why the file was not taken; `then` follows the reason, before the path.
std::u16string UntakenText(const SettingsFile& file, const char* then) {
  if (file.error == kErrorTooLarge) {
    return FormatText("設定ファイルが最大サイズ(%zu Byte)を超えています．%s%s",
                      kMaxSettingsFileBytes, then, file.path.c_str());
  }
  if (file.error == kErrorNoMemory) {
    // The notice has always been told without the path.
    return FormatText("メモリが不足しています．設定ファイルを読み込めませんでした．%s",
                      *then != '\0' ? then : file.path.c_str());
  }
  return FormatText("設定ファイルを読み込めませんでした．%s%s: %s", then, file.path.c_str(),
                    FileErrorText(file.error).c_str());
}

}  // namespace

bool SettingsFile::WasFound() const { return !path.empty() && !IsNoSuchFileError(error); }

namespace {

// Where the executable's file name starts; Windows takes "/" as well as its own separator.
std::size_t NameStart(const std::string& exe_path) {
  return exe_path.find_last_of(std::string{'/', static_cast<char>(kPathSeparator)}) + 1;  // npos + 1 is 0
}

}  // namespace

std::string SettingsPathForExecutable(const std::string& exe_path) {
  if (exe_path.empty()) return {};
  const std::size_t name_start = NameStart(exe_path);
  const std::size_t dot = exe_path.rfind('.');
  const std::size_t base_end = dot != std::string::npos && dot >= name_start ? dot : exe_path.size();
  return exe_path.substr(0, base_end) + ".ini";
}

std::string SettingsFileName(const std::string& exe_path) {
  return SettingsPathForExecutable(exe_path).substr(NameStart(exe_path));
}

SettingsFile LoadSettingsFile(const std::string& ini_path) {
  SettingsFile file;
  file.path = ini_path;
  file.lookedFor = {ini_path};
  const IniFile ini = ReadIniFile(ini_path, file.error);
  Settings& s = file.values;
  const Settings d;
  s.port = ini.ReadText(u"Com", u"Port", d.port);
  s.baudRate = ini.ReadInt(u"Com", u"BR", d.baudRate);
  s.parity = static_cast<std::uint8_t>(ini.ReadInt(u"Com", u"PARITY", d.parity));
  s.stopBit = static_cast<std::int32_t>(
      ini.ReadInt(u"Com", u"STOPBIT", static_cast<std::uint32_t>(d.stopBit)));
  s.fPar = static_cast<std::uint8_t>(ini.ReadInt(u"Com", u"FPAR", d.fPar));
  s.byteSize = static_cast<std::uint8_t>(ini.ReadInt(u"Com", u"BYTESIZE", d.byteSize));
  s.step = ini.ReadInt(u"Main", u"Step", d.step);
  s.logPath = ini.ReadText(u"Main", u"Path", d.logPath);
  s.rawName = ini.ReadText(u"Main", u"RAWName", d.rawName);
  s.binName = ini.ReadText(u"Main", u"BINName", d.binName);
  s.excName = ini.ReadText(u"Main", u"EXCName", d.excName);
  s.logLim = static_cast<std::int32_t>(
      ini.ReadInt(u"Main", u"Loglim", static_cast<std::uint32_t>(d.logLim)));
  s.logHeader = ini.ReadText(u"Main", u"Logheader", d.logHeader);
  s.linefeed = static_cast<std::int32_t>(
      ini.ReadInt(u"Main", u"Linefeed", static_cast<std::uint32_t>(d.linefeed)));
  s.cmd = ini.ReadText(u"Cmd", u"CID", d.cmd);
  return file;
}

std::u16string SettingsNotice(const SettingsFile& file) {
  if (file.error == 0 || !file.WasFound()) return {};
  return UntakenText(file, "既定値を使用します．");
}

std::u16string SettingsFileError(const SettingsFile& file) {
  return file.error == 0 ? std::u16string() : UntakenText(file, "");
}

}  // namespace vor
