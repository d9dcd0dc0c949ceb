#pragma once
// Groups received bytes into commands, each of which arrived when its first byte did. Bytes that
// follow each other within the gap belong to one command; with a fixed command size, a command
// also ends when it has that many bytes, and reads are sized so that none takes bytes of two
// commands: each command is then stamped by the read that brought its own first byte.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorsim {

struct Command {
  std::int64_t arrival_ns = 0;
  std::string bytes;
  std::int64_t last_byte_ns = 0;  // when the read that brought its last byte was made
};

class CommandFramer {
 public:
  // command_bytes: the fixed command size, or 0 when only the gap ends a command.
  CommandFramer(std::int64_t gap_ns, std::size_t command_bytes)
      : gap_ns_(gap_ns), command_bytes_(command_bytes) {}

  // Bytes read at now_ns. Returns the commands they complete, in order.
  std::vector<Command> Add(const char* bytes, std::size_t n, std::int64_t now_ns);
  // Returns the open command once the gap after its last byte has passed.
  std::optional<Command> Expire(std::int64_t now_ns);
  // Returns the open command whatever the time (end of the run).
  std::optional<Command> Flush();
  // How many bytes the next read may take, at most `buffer`: with a fixed command size, what the
  // open command still lacks, or one whole command.
  std::size_t ReadLimit(std::size_t buffer) const;
  // When the open command completes, if there is one.
  std::optional<std::int64_t> Deadline() const;

 private:
  std::int64_t gap_ns_;
  std::size_t command_bytes_;
  std::optional<Command> open_;
};

}  // namespace vorsim
