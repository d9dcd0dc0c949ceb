#pragma once
// Reading a command list file: 8-bit characters, one command per line, comments by "#" or ";"
// as the first character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/dlg_core.h"

namespace vor {

// Sized like the window's list, so that a read list takes its place by swapping.
struct CommandList {
  std::vector<CmdRow> rows = std::vector<CmdRow>(kMaxCmdLines);
  std::vector<std::uint8_t> lengths = std::vector<std::uint8_t>(kMaxCmdLines);
  std::uint32_t count = 0;
};

enum class CommandListOutcome {
  kLoaded,       // read to its end
  kTruncated,    // more than kMaxCmdLines command lines: the first kMaxCmdLines are the list
  kLineTooLong,  // a command line of kMaxHexItems or more items: no list
  kReadFailed,   // the file could not be opened or read to its end: no list
};

struct CommandListLoad {
  CommandListOutcome outcome = CommandListOutcome::kLoaded;
  CommandList list;
  int error = 0;         // errno of kReadFailed
  std::size_t line = 0;  // line of the file, from 1, of kLineTooLong
};

CommandListLoad LoadCommandList(const std::string& path);

}  // namespace vor
