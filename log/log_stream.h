#pragma once
// One log file, opened safely for appending and written unbuffered: the log writer collects the
// bytes itself and hands them over in large pieces. Not thread-safe: the owner locks.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "log/stored_form.h"

namespace vor {

struct LogWriteResult {
  std::size_t written = 0;  // bytes that reached the file
  int error = 0;            // 0 or the error code of the failure (file_system.h codes)
};

class LogStream {
 public:
  LogStream() = default;
  ~LogStream();
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;

  // Opens (creating if missing) for appending: a regular file of this user only, never through
  // a symbolic link. Returns 0 or an error code (FileErrorText gives the reason).
  int Open(const std::string& path_utf8);
  bool IsOpen() const;
  std::FILE* Stream() const { return file_; }
  // Writes bytes already in the stored form. A removed file counts as a failure: what went to
  // it is lost.
  LogWriteResult Write(std::string_view stored);
  // Returns 0 or the error code of the close.
  int Close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace vor
