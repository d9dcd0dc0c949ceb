#include "log/log_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"

namespace vor {

void AppendStoredForm(std::string_view record, std::string& out) {
  while (!record.empty()) {
    const char* found = static_cast<const char*>(std::memchr(record.data(), '\n', record.size()));
    const std::size_t run = found ? static_cast<std::size_t>(found - record.data()) : record.size();
    out.append(record.data(), run);
    if (!found) break;
    out += "\r\n";
    record.remove_prefix(run + 1);
  }
}

std::size_t StoredSize(std::string_view record) {
  return record.size() + static_cast<std::size_t>(std::count(record.begin(), record.end(), '\n'));
}

LogStream::~LogStream() { Close(); }

int LogStream::Open(const std::string& path_utf8) {
  Close();
  const int error = OpenLogFileForAppending(path_utf8, file_);
  if (error != 0) return error;
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return 0;
}

bool LogStream::IsOpen() const { return file_ != nullptr; }

LogWriteResult LogStream::Write(std::string_view stored) {
  LogWriteResult result;
  if (!file_) return result;
  ClearFileError();
  result.written = std::fwrite(stored.data(), 1, stored.size(), file_);
  if (result.written < stored.size()) {
    result.error = LastFileError();
    std::clearerr(file_);
  } else if (IsFileRemoved(file_)) {
    result.written = 0;
    result.error = kErrorRemoved;
  }
  return result;
}

int LogStream::Close() {
  if (!file_) return 0;
  ClearFileError();
  const int result = std::fclose(file_);
  file_ = nullptr;
  return result == 0 ? 0 : LastFileError();
}

}  // namespace vor
