#pragma once
// What the files of a connection's logs held before it opened them, so that a connection
// that is not made leaves them as they were: a file it created is removed, one it continued (a
// connection within the same second) is cut back.
#include <cstdint>
#include <string>

namespace vor {

struct LogFileBefore {
  std::string path_utf8;
  bool opened = false;     // only a file that the connection opened is given back
  std::int64_t size = -1;  // -1: there was no file
};

struct LogFilesBefore {
  LogFileBefore raw;
  LogFileBefore bin;
  LogFileBefore exc;
};

// Once the logs are closed.
void RestoreLogFiles(const LogFilesBefore& before);

}  // namespace vor
