#pragma once
// Folders and files named by UTF-8 paths, as the program names its files on every OS (the C++
// library's own conversion of such paths is not reliable under mingw).
#include <cstdio>
#include <string>

#include "platform/file_system.h"

namespace vor::test {

bool CreateFolderUtf8(const std::string& path_utf8);

// A new file holding the bytes, written through the program's own file service.
inline bool WriteFileUtf8(const std::string& path_utf8, const std::string& bytes) {
  std::FILE* file = nullptr;
  if (OpenLogFileForAppending(path_utf8, file) != 0) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace vor::test
