#include "log/log_stream.h"

#include <cstring>

#include "platform/file_system.h"

namespace vor {

LogStream::~LogStream() { Close(); }

int LogStream::Open(const std::string& path_utf8) {
  Close();
  // Binary mode: the line feeds are translated here, the same on every OS.
  return OpenLogFileForAppending(path_utf8, file_);
}

bool LogStream::IsOpen() const { return file_ != nullptr; }

void LogStream::Write(std::string_view bytes) {
  if (!file_) return;
  // Text mode of the logs: each line feed is stored as CR LF, nothing else changes.
  while (!bytes.empty()) {
    const char* found = static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
    const std::size_t run = found ? static_cast<std::size_t>(found - bytes.data()) : bytes.size();
    std::fwrite(bytes.data(), 1, run, file_);
    if (!found) break;
    std::fwrite("\r\n", 1, 2, file_);
    bytes.remove_prefix(run + 1);
  }
}

void LogStream::Flush() {
  if (file_) std::fflush(file_);
}

void LogStream::Close() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace vor
