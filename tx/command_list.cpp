#include "tx/command_list.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/file_system.h"
#include "tx/hex_list.h"

namespace vor {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Takes the file's lines one at a time; false once the list is complete or refused.
class LineTaker {
 public:
  explicit LineTaker(CommandListLoad& load) : load_(load) { wide_.reserve(kMaxCmdLineChars); }

  bool Take(std::string_view line) {
    if (line.size() > kMaxCmdLineChars) return RefuseLongLine();
    ++load_.line;
    if (!line.empty() && (line.front() == '#' || line.front() == ';')) return true;
    CommandList& list = load_.list;
    if (list.count == kMaxCmdLines) {
      load_.outcome = CommandListOutcome::kTruncated;
      return false;
    }
    // Each byte is the character of that code.
    wide_.resize(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) wide_[i] = static_cast<unsigned char>(line[i]);
    const int n = ParseHexList(wide_, list.rows[list.count].data());
    if (n >= kMaxHexItems) return Refuse(CommandListOutcome::kTooManyItems);
    list.lengths[list.count++] = static_cast<std::uint8_t>(n);
    return true;
  }

  // The line being read, of which kMaxCmdLineChars + 1 characters have been seen.
  bool RefuseLongLine() {
    ++load_.line;
    return Refuse(CommandListOutcome::kLineTooLong);
  }

  bool Refuse(CommandListOutcome outcome) {
    load_.outcome = outcome;
    return false;
  }

 private:
  CommandListLoad& load_;
  std::u16string wide_;
};

// Size of an open file, or -1 when the stream cannot tell.
long long FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long long size = std::ftell(file);
  std::rewind(file);
  return size;
}

void ReadLines(std::FILE* file, CommandListLoad& load) {
  LineTaker taker(load);
  std::string line;
  line.reserve(kMaxCmdLineChars + 1);
  std::uint64_t total = 0;
  char chunk[65536];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    total += got;
    // The file may have grown since its size was taken.
    if (total > kMaxCmdFileBytes) {
      taker.Refuse(CommandListOutcome::kFileTooLarge);
      return;
    }
    std::string_view rest(chunk, got);
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view piece = rest.substr(0, end);
      // One character more than a line may hold is room for the CR of a CR LF.
      if (line.size() + piece.size() > kMaxCmdLineChars + 1) {
        taker.RefuseLongLine();
        return;
      }
      line.append(piece);
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!taker.Take(line)) return;
      line.clear();
    }
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file)) {
    load.outcome = CommandListOutcome::kReadFailed;
    load.error = errno != 0 ? errno : EIO;
    return;
  }
  // The last line needs no line end.
  if (!line.empty()) taker.Take(line);
}

}  // namespace

CommandListLoad LoadCommandList(const std::string& path) {
  CommandListLoad load;
  std::FILE* raw = nullptr;
  load.error = OpenRegularFileForReading(path, raw);
  if (load.error != 0) {
    load.outcome = CommandListOutcome::kReadFailed;
    return load;
  }
  const File file(raw, &std::fclose);
  if (FileSize(file.get()) > static_cast<long long>(kMaxCmdFileBytes)) {
    load.outcome = CommandListOutcome::kFileTooLarge;
    return load;
  }
  errno = 0;
  ReadLines(file.get(), load);
  return load;
}

}  // namespace vor
