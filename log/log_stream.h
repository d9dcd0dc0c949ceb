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

// One log's file as the log writer's storage writes it; tests put other storage in its place.
class LogFile {
 public:
  virtual ~LogFile() = default;
  virtual bool IsOpen() const = 0;
  // Writes bytes already in the stored form; may block for as long as the storage stalls.
  virtual LogWriteResult Write(std::string_view stored) = 0;
  // Returns 0 or the error code of the close. A file not open closes with 0.
  virtual int Close() = 0;
};

class LogStream final : public LogFile {
 public:
  LogStream() = default;
  ~LogStream() override;
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;

  // Opens (creating if missing) for appending: a regular file of this user only, never through
  // a symbolic link. Returns 0 or an error code (FileErrorText gives the reason).
  int Open(const std::string& path_utf8);
  bool IsOpen() const override;
  std::FILE* Stream() const { return file_; }
  // Writes bytes already in the stored form. A removed file counts as a failure: what went to
  // it is lost.
  LogWriteResult Write(std::string_view stored) override;
  int Close() override;

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace vor
