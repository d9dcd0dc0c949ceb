#pragma once
// The settings file: its fifteen keys, read once at start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vor {

// Far beyond any settings file; a larger one is not read.
constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// The values of the fifteen keys, each at its default until a file gives it.
struct Settings {
  std::u16string port = u"COM1";
  std::uint32_t baudRate = 9600;
  std::uint8_t parity = 0;
  std::int32_t stopBit = 1;
  std::uint8_t fPar = 0;
  std::uint8_t byteSize = 8;
  std::uint32_t step = 1000;
  std::u16string logPath = u"./";
  std::u16string rawName = u"RAW_";
  std::u16string binName = u"BIN_";
  std::u16string excName;  // empty: no exchange log
  std::int32_t logLim = 20;
  std::u16string logHeader = u"#";
  std::int32_t linefeed = 20;
  std::u16string cmd = u"12,34,56,78,90";
};

// What start-up read: the values, and from which file.
struct SettingsFile {
  Settings values;
  // The file read or tried; empty when there was none to read.
  std::string path;
  // 0 when the values come from path; else the file error (ReadRegularFile's) that gave the
  // defaults: a missing file, one that is not a regular file, unreadable, larger than
  // kMaxSettingsFileBytes, or too large for the memory left.
  int error = 0;
  // The files that were looked for, in order, the last of them path when one was found.
  std::vector<std::string> lookedFor;

  bool WasRead() const { return !path.empty() && error == 0; }
  bool WasFound() const;
};

// The executable's folder and its file name up to the last dot, with "ini": vororuder gives
// vororuder.ini, a.b.exe gives a.b.ini. Empty when the executable's path is unknown.
std::string SettingsPathForExecutable(const std::string& exe_path);
// The file name alone: vororuder.ini, a.b.ini.
std::string SettingsFileName(const std::string& exe_path);

// Reads the fifteen settings of one file; a missing section or key gives its default, and so
// does a file that cannot be taken (error says why). The file is then the one looked for.
SettingsFile LoadSettingsFile(const std::string& ini_path);

// For the message pane at start: why a file that exists gave the defaults, else the empty text.
std::u16string SettingsNotice(const SettingsFile& file);
// Why a file that the user named could not be read, for an error of the command line.
std::u16string SettingsFileError(const SettingsFile& file);

}  // namespace vor
