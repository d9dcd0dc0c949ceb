// The command list loader, which reads its file in chunks, against the file read whole: the same
// lines, comments, lengths and refusals, the list never longer than 2000 lines of 255 bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "memory_file.h"
#include "tx/command_list.h"
#include "tx/hex_list.h"

namespace {

// The line number is set only when a line is refused, and stays 0 for a loaded or truncated list.
struct Expected {
  vor::CommandListOutcome outcome = vor::CommandListOutcome::kLoaded;
  std::size_t line = 0;
  std::vector<std::vector<std::uint8_t>> commands;
};

// The file's lines taken whole: a line ends at LF, a CR before it belongs to the line end.
Expected ReadWhole(std::string_view bytes) {
  Expected expected;
  std::size_t start = 0;
  std::size_t line_number = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    // Without an LF after it, a final CR stays in the line, counts towards its length and reaches
    // the parser.
    if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    // After an unended last line this is size + 1, which ends the loop; "12\n" gives one line,
    // with no empty second one.
    start = end + 1;
    ++line_number;
    // Comes before the comment and count tests, so an overlong comment is refused too, even after
    // the 2000th command.
    if (line.size() > vor::kMaxCmdLineChars) {
      expected.outcome = vor::CommandListOutcome::kLineTooLong;
      expected.line = line_number;
      return expected;
    }
    // Comments take a line number but no place in the list; an empty line goes on to the parser
    // and takes one.
    if (!line.empty() && (line.front() == '#' || line.front() == ';')) continue;
    // Exactly 2000 commands still count as loaded; only a further line that is no comment
    // truncates.
    if (expected.commands.size() == vor::kMaxCmdLines) {
      expected.outcome = vor::CommandListOutcome::kTruncated;
      return expected;
    }
    std::u16string wide;
    // The cast keeps byte 0xE9 as U+00E9; a signed char would widen to 0xFFE9.
    for (const char c : line) wide.push_back(static_cast<unsigned char>(c));
    std::uint8_t row[vor::kMaxHexItems];
    const int n = vor::ParseHexList(wide, row);
    if (n >= vor::kMaxHexItems) {
      expected.outcome = vor::CommandListOutcome::kTooManyItems;
      expected.line = line_number;
      return expected;
    }
    expected.commands.emplace_back(row, row + n);
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vor::fuzz::Check;
  static vor::fuzz::MemoryFile file;
  const std::string_view bytes = vor::fuzz::Input(data, size).RestAsBytes();
  const vor::CommandListLoad load = vor::LoadCommandList(file.Hold(bytes));
  const Expected expected = ReadWhole(bytes);

  Check(load.outcome == expected.outcome, "the same outcome");
  Check(load.list.count <= vor::kMaxCmdLines, "at most 2000 lines");
  // A refusal is compared by line number alone, whereas a truncated list goes on to have its kept
  // commands compared.
  if (load.outcome == vor::CommandListOutcome::kLineTooLong ||
      load.outcome == vor::CommandListOutcome::kTooManyItems) {
    Check(load.line == expected.line, "the refused line is named");
    return 0;
  }
  Check(load.list.count == expected.commands.size(), "the same number of command lines");
  for (std::size_t i = 0; i < load.list.count; ++i) {
    const auto& command = expected.commands[i];
    Check(load.list.lengths[i] == command.size(), "the same length");
    Check(std::equal(command.begin(), command.end(), load.list.rows[i].begin()), "the same bytes");
  }
  return 0;
}
