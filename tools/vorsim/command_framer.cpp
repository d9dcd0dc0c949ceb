#include "command_framer.h"

#include <utility>

namespace vorsim {

std::optional<Command> CommandFramer::Add(const char* bytes, std::size_t n, std::int64_t now_ns) {
  std::optional<Command> done = Expire(now_ns);
  if (!open_) open_ = Command{now_ns, {}};
  open_->bytes.append(bytes, n);
  last_byte_ns_ = now_ns;
  return done;
}

std::optional<Command> CommandFramer::Expire(std::int64_t now_ns) {
  if (!open_ || now_ns - last_byte_ns_ < gap_ns_) return std::nullopt;
  return Flush();
}

std::optional<Command> CommandFramer::Flush() { return std::exchange(open_, std::nullopt); }

std::optional<std::int64_t> CommandFramer::Deadline() const {
  if (!open_) return std::nullopt;
  return last_byte_ns_ + gap_ns_;
}

}  // namespace vorsim
