/*
 * Reads a whole file into a string in chunks, leaving the string empty whenever an error code is
 * returned.
 */
#include <memory>

#include "platform/file_system.h"

namespace vor {

int ReadRegularFile(const std::string& path_utf8, std::size_t max_bytes, std::string& contents) {
  contents.clear();
  std::FILE* raw = nullptr;
  if (const int error = OpenRegularFileForReading(path_utf8, raw)) return error;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(raw, &std::fclose);
  char chunk[16384];
  ClearFileError();
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    // Checked before appending, so contents never grows past max_bytes; a file of exactly that
    // size still passes.
    if (contents.size() + got > max_bytes) {
      contents.clear();
      return kErrorTooLarge;
    }
    contents.append(chunk, got);
    // A short count means end of file or a failed read, which ferror tells apart below.
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) {
    contents.clear();
    return LastFileError();
  }
  return 0;
}

}  // namespace vor
