/*
 * Cuts the incoming byte stream into commands around a single open command: Add appends to it,
 * while Expire and Flush hand it out and leave none open. A caller that sizes reads by ReadLimit
 * and calls Expire at Deadline gets each command as soon as it is complete.
 */
#include "command_framer.h"

#include <algorithm>
#include <utility>

namespace vorsim {

std::vector<Command> CommandFramer::Add(const char* bytes, std::size_t n, std::int64_t now_ns) {
  std::vector<Command> done;
  // An overdue command has to leave first, or the new bytes would be joined to it.
  if (auto expired = Expire(now_ns)) done.push_back(std::move(*expired));
  while (n > 0) {
    if (!open_) open_ = Command{now_ns, {}, now_ns};
    const std::size_t take = command_bytes_ ? std::min(n, command_bytes_ - open_->bytes.size()) : n;
    open_->bytes.append(bytes, take);
    open_->last_byte_ns = now_ns;
    bytes += take;
    n -= take;
    if (command_bytes_ && open_->bytes.size() == command_bytes_)
      done.push_back(std::move(*Flush()));
  }
  return done;
}

std::optional<Command> CommandFramer::Expire(std::int64_t now_ns) {
  if (!open_ || now_ns - open_->last_byte_ns < gap_ns_) return std::nullopt;
  return Flush();
}

std::optional<Command> CommandFramer::Flush() { return std::exchange(open_, std::nullopt); }

std::size_t CommandFramer::ReadLimit(std::size_t buffer) const {
  if (!command_bytes_) return buffer;
  return std::min(buffer, command_bytes_ - (open_ ? open_->bytes.size() : 0));
}

std::optional<std::int64_t> CommandFramer::Deadline() const {
  if (!open_) return std::nullopt;
  return open_->last_byte_ns + gap_ns_;
}

}  // namespace vorsim
