#pragma once
// Reading a command list file: 8-bit characters, one command per line, comments by "#" or ";"
// as the first character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tx/command_rows.h"

namespace vor {

// Far above the longest line of 255 items anyone writes (255 items of "0x" and 8 digits take
// 2805); a longer line is refused, so that a file without line ends costs no more than this.
constexpr std::size_t kMaxCmdLineChars = 16384;
// 2000 lines of the longest length: no list needs more, and even such a file loads well within
// the 200 ms that the window may be kept waiting.
constexpr std::uint64_t kMaxCmdFileBytes = kMaxCmdLines * (kMaxCmdLineChars + 2);

// Sized like the window's list, so that a read list takes its place by swapping.
struct CommandList {
  std::vector<CmdRow> rows = std::vector<CmdRow>(kMaxCmdLines);
  std::vector<std::uint8_t> lengths = std::vector<std::uint8_t>(kMaxCmdLines);
  std::uint32_t count = 0;
};

enum class CommandListOutcome {
  kLoaded,        // read to its end
  kTruncated,     // more than kMaxCmdLines command lines: the first kMaxCmdLines are the list
  kTooManyItems,  // a command line of kMaxHexItems or more items: no list
  kLineTooLong,   // a line of more than kMaxCmdLineChars characters: no list
  kFileTooLarge,  // more than kMaxCmdFileBytes: no list
  kReadFailed,    // the file could not be opened or read to its end: no list
};

struct CommandListLoad {
  CommandListOutcome outcome = CommandListOutcome::kLoaded;
  CommandList list;
  int error = 0;         // file error code (platform/file_system.h) of kReadFailed
  std::size_t line = 0;  // line of the file, from 1, of kTooManyItems and kLineTooLong
};

// Throws std::bad_alloc only when memory runs out.
CommandListLoad LoadCommandList(const std::string& path);

}  // namespace vor
