/*
 * Owns one log file and reports the outcome of each open, write and close as an error code, 0
 * meaning success.
 */
#include "log/log_stream.h"

#include "platform/file_system.h"

namespace vor {

LogStream::~LogStream() { Close(); }

int LogStream::Open(const std::string& path_utf8) {
  Close();
  const int error = OpenLogFileForAppending(path_utf8, file_);
  if (error != 0) return error;
  // Without a buffer, the result of fwrite tells about this write and not a later flush. setvbuf
  // has to come before any other operation on the stream.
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
  // Reset even when fclose fails: the stream is gone either way and must not be closed twice.
  file_ = nullptr;
  return result == 0 ? 0 : LastFileError();
}

}  // namespace vor
