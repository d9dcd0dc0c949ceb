#pragma once
// One buffered log file, opened for appending in text mode: every line feed written is stored
// as CR LF, so the files are the same on every OS. Not thread-safe: the owner locks.
#include <cstdio>
#include <string>
#include <string_view>

namespace vor {

class LogStream {
 public:
  LogStream() = default;
  ~LogStream();
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;

  // Opens (creating if missing) for appending. Returns 0 or the system error code.
  int Open(const std::string& path_utf8);
  bool IsOpen() const;
  // Buffered; bytes are written as they are, but a line feed becomes CR LF.
  void Write(std::string_view bytes);
  void Flush();
  void Close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace vor
