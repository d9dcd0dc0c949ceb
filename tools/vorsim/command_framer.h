#pragma once
// Groups received bytes into commands: bytes that follow each other within the gap belong to one
// command, which arrived when its first byte did.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vorsim {

struct Command {
  std::int64_t arrival_ns = 0;
  std::string bytes;
};

class CommandFramer {
 public:
  explicit CommandFramer(std::int64_t gap_ns) : gap_ns_(gap_ns) {}

  // Bytes read at now_ns. Returns the previous command when these bytes begin a new one.
  std::optional<Command> Add(const char* bytes, std::size_t n, std::int64_t now_ns);
  // Returns the open command once the gap after its last byte has passed.
  std::optional<Command> Expire(std::int64_t now_ns);
  // Returns the open command whatever the time (end of the run).
  std::optional<Command> Flush();
  // When the open command completes, if there is one.
  std::optional<std::int64_t> Deadline() const;

 private:
  std::int64_t gap_ns_;
  std::optional<Command> open_;
  std::int64_t last_byte_ns_ = 0;
};

}  // namespace vorsim
