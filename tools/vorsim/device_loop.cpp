/*
 * Plays the device in one loop around ppoll. Each turn closes an overdue command, moves due
 * answers to the output, works out what the flood may send and when to wake, then waits and
 * handles openings, reads and writes. A command passes from the framer to the answerer, whose
 * answer waits in due_ and then in answer_ until the master takes it. Open notices and the EIO of
 * a read decide whether the device end counts as connected, and nothing is written unless it does.
 */
#include "device_loop.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "answerer.h"
#include "command_framer.h"
#include "flood_source.h"
#include "reply_rule.h"

namespace vorsim {

namespace {

constexpr std::int64_t kLingerNs = 5'000'000'000;
// How often a flood looks again whether the device end has been made raw.
constexpr std::int64_t kRawRecheckNs = 10'000'000;

class Device {
 public:
  Device(PtyDevice& dev, const Options& options)
      : dev_(dev),
        options_(options),
        framer_(options.gap_ns, options.command_bytes),
        answerer_(options),
        flood_(options.reply.flood_rate) {}

  DeviceRun Run(const sigset_t& wait_mask, const volatile sig_atomic_t& stop);

 private:
  bool Connected() const { return opened_ && !closed_; }
  void Take(std::optional<Command> command);
  // Moves the answers due by now behind what is being written, in the commands' order.
  void Release(std::int64_t now);
  void DropAnswers();
  void ReadCommands(std::int64_t now);
  void WriteOut(std::size_t flood_allowance, std::int64_t now);

  PtyDevice& dev_;
  const Options& options_;
  CommandFramer framer_;
  Answerer answerer_;
  FloodSource flood_;
  DeviceRun run_;
  std::deque<DueAnswer> due_;  // not yet due
  std::string answer_;         // due, not yet written
  bool opened_ = false;  // the device end has been opened at least once
  bool closed_ = false;  // and is closed now: the master reads EIO until it is opened again
  std::size_t commands_ = 0;
};

void Device::Take(std::optional<Command> command) {
  if (!command) return;
  const std::size_t size = command->bytes.size();
  // The minimum starts at 0, so the first command has to set it outright; std::min would keep the
  // 0.
  run_.command_bytes_min = commands_ == 0 ? size : std::min(run_.command_bytes_min, size);
  run_.command_bytes_max = std::max(run_.command_bytes_max, size);
  run_.sessions.back().push_back(command->arrival_ns);
  ++commands_;
  if (auto answer = answerer_.To(*command)) due_.push_back(std::move(*answer));
}

void Device::Release(std::int64_t now) {
  // Only the front is looked at, which keeps the commands' order: an answer due at 20 ms behind
  // one due at 30 ms waits until 30 ms.
  for (; !due_.empty() && due_.front().due_ns <= now; due_.pop_front()) answer_ += due_.front().bytes;
}

void Device::DropAnswers() {
  due_.clear();
  answer_.clear();
}

void Device::ReadCommands(std::int64_t now) {
  std::array<char, 65536> buf;
  // Reads until the master has nothing left, since ReadLimit may stop a read at the end of one
  // command with the next already waiting. The clock is read again for each round, so that later
  // commands do not get the first one's arrival time.
  for (;; now = MonotonicNs()) {
    const ssize_t n = read(dev_.master_fd(), buf.data(), framer_.ReadLimit(buf.size()));
    if (n > 0) {
      run_.bytes_received += static_cast<std::uint64_t>(n);
      for (Command& command : framer_.Add(buf.data(), static_cast<std::size_t>(n), now))
        Take(std::move(command));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) {
      // Nobody holds the device end: an answer would only wait for the next one who opens it.
      closed_ = true;
      DropAnswers();
    }
    return;
  }
}

void Device::WriteOut(std::size_t flood_allowance, std::int64_t now) {
  // Answers go before the flood, and no flood byte goes out while part of an answer is left. A
  // short write keeps the rest in answer_ for the next turn.
  if (!answer_.empty()) {
    const ssize_t n = write(dev_.master_fd(), answer_.data(), answer_.size());
    if (n > 0) {
      answer_.erase(0, static_cast<std::size_t>(n));
      run_.bytes_written += static_cast<std::uint64_t>(n);
    }
    return;
  }
  if (flood_allowance == 0) return;
  const std::string_view chunk = flood_.Next(flood_allowance);
  const ssize_t n = write(dev_.master_fd(), chunk.data(), chunk.size());
  if (n > 0) {
    // Only the bytes the master took count as sent, so the pattern goes on without a gap after a
    // short write.
    flood_.Sent(static_cast<std::size_t>(n), now);
    run_.bytes_written += static_cast<std::uint64_t>(n);
  }
}

// A relative time-out for ppoll, or none for no deadline.
timespec* TimeoutUntil(std::optional<std::int64_t> wake, std::int64_t now, timespec& storage) {
  if (!wake) return nullptr;
  // A moment already past becomes a zero time-out, because ppoll refuses a negative one. With 1.5
  // s left the result is 1 s and 500,000,000 ns.
  const std::int64_t left = std::max<std::int64_t>(0, *wake - now);
  storage = {static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
  return &storage;
}

std::optional<std::int64_t> Earliest(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
  // No value means no deadline, not the earliest one, so the other side wins.
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

DeviceRun Device::Run(const sigset_t& wait_mask, const volatile sig_atomic_t& stop) {
  const bool flooding = options_.reply.kind == ReplyRule::Kind::kFlood;
  std::optional<std::int64_t> end;
  if (options_.duration_s)
    end = MonotonicNs() + static_cast<std::int64_t>(*options_.duration_s * 1e9);
  std::optional<std::int64_t> linger_end;
  std::int64_t raw_since = -1;  // when the device end was last found open and raw; -1: it is not

  while (!stop) {
    std::int64_t now = MonotonicNs();
    // Expire comes before Release, so that an answer already due when its command ends goes out in
    // this same turn.
    Take(framer_.Expire(now));
    Release(now);
    if (end && now >= *end) {
      // Only a flood with a connected receiver outlives the duration. With a duration of 10 s it
      // stops sending at 10 s, and the loop ends when the device end closes, or at 15 s at the
      // latest.
      if (!flooding || !Connected()) break;
      if (!linger_end) linger_end = now + kLingerNs;
      if (now >= *linger_end) break;
    }

    const bool flood_wanted = flooding && Connected() && !linger_end;
    const bool raw = flood_wanted && dev_.DeviceEndIsRaw();
    if (!raw) raw_since = -1;
    // Keeps the start of the current raw stretch. If the device end is closed or loses raw mode,
    // the wait of flood_after_ns begins again from zero.
    if (raw && raw_since < 0) raw_since = now;
    const bool flood_on = raw && now - raw_since >= options_.flood_after_ns;
    if (!flood_on) flood_.Pause();
    const std::size_t allowance = flood_on ? flood_.Allowance(now, FloodSource::kMaxChunk) : 0;
    const bool want_write = Connected() && (!answer_.empty() || allowance > 0);

    // While lingering, `end` already lies in the past and would make every wait return at once, so
    // linger_end takes its place.
    std::optional<std::int64_t> wake = Earliest(framer_.Deadline(), linger_end ? linger_end : end);
    if (!due_.empty()) wake = Earliest(wake, due_.front().due_ns);
    // With no allowance POLLOUT is not asked for, as a writable master would wake the loop again
    // and again; the pacing time wakes it instead.
    if (flood_on && allowance == 0) wake = Earliest(wake, flood_.NextDue());
    if (flood_wanted && !raw) wake = Earliest(wake, now + kRawRecheckNs);
    if (raw && !flood_on) wake = Earliest(wake, raw_since + options_.flood_after_ns);

    const short master_events = static_cast<short>(POLLIN | (want_write ? POLLOUT : 0));
    std::array<pollfd, 2> fds{{{dev_.watch_fd(), POLLIN, 0}, {dev_.master_fd(), master_events, 0}}};
    // While the device end is closed the master reports a hang-up at once: wait for an open.
    const nfds_t count = closed_ ? 1 : 2;
    timespec timeout;
    // wait_mask applies only during the wait, and ppoll switches to it atomically. A stop signal
    // that is blocked outside the wait thus cannot slip in unnoticed between the test of `stop`
    // and the wait.
    if (ppoll(fds.data(), count, TimeoutUntil(wake, now, timeout), &wait_mask) < 0)
      continue;  // a signal
    now = MonotonicNs();

    // Openings are handled before reads, so that the commands of a new sender land in a new
    // session. A session still empty is used again, so openings that send nothing leave none
    // behind.
    if ((fds[0].revents & POLLIN) && dev_.TakeOpenNotices()) {
      opened_ = true;
      closed_ = false;
      if (!run_.sessions.back().empty()) run_.sessions.emplace_back();
    }
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) ReadCommands(now);
    if (count == 2 && Connected() && (fds[1].revents & POLLOUT)) WriteOut(allowance, now);
  }
  // The command still open counts too, so this must come before the answerer's figures are copied.
  Take(framer_.Flush());
  run_.answers = answerer_.figures();
  run_.flood_seconds = flood_.active_seconds();
  return run_;
}

}  // namespace

std::int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

DeviceRun RunDevice(PtyDevice& dev, const Options& options, const sigset_t& wait_mask,
                    const volatile sig_atomic_t& stop) {
  return Device(dev, options).Run(wait_mask, stop);
}

}  // namespace vorsim
