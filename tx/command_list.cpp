#include "tx/command_list.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/file_system.h"
#include "tx/hex_list.h"

namespace vor {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Takes the file's lines one at a time; false once the list is complete or refused.
bool TakeLine(std::u16string_view line, CommandListLoad& load) {
  ++load.line;
  if (!line.empty() && (line.front() == u'#' || line.front() == u';')) return true;
  CommandList& list = load.list;
  if (list.count == kMaxCmdLines) {
    load.outcome = CommandListOutcome::kTruncated;
    return false;
  }
  const int n = ParseHexList(line, list.rows[list.count].data());
  if (n >= kMaxHexItems) {
    load.outcome = CommandListOutcome::kLineTooLong;
    return false;
  }
  list.lengths[list.count++] = static_cast<std::uint8_t>(n);
  return true;
}

}  // namespace

CommandListLoad LoadCommandList(const std::string& path) {
  CommandListLoad load;
  std::FILE* opened = nullptr;
  if (const int error = OpenRegularFileForReading(path, opened)) {
    load.outcome = CommandListOutcome::kReadFailed;
    load.error = error;
    return load;
  }
  const std::unique_ptr<std::FILE, FileCloser> file(opened);
  std::u16string line;
  char chunk[16384];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    for (std::size_t i = 0; i < got; ++i) {
      if (chunk[i] != '\n') {
        line.push_back(static_cast<char16_t>(static_cast<unsigned char>(chunk[i])));
        continue;
      }
      if (!line.empty() && line.back() == u'\r') line.pop_back();
      if (!TakeLine(line, load)) return load;
      line.clear();
    }
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) {
    load.outcome = CommandListOutcome::kReadFailed;
    load.error = errno;
    return load;
  }
  // The last line needs no line end.
  if (!line.empty()) TakeLine(line, load);
  return load;
}

}  // namespace vor
