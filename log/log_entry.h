#pragma once
// The entries of the log writer's queue, framed and read back: the bytes of one hand-over for
// each log, kept together, or a task whose records are made on the writer's thread at its place
// in the order. Framing allocates nothing and never waits.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "log/log_queue.h"

namespace vor {

// Each false when the entry was not queued (see LogQueue::Push). A log's bytes are already in
// their stored form, or count as if they were.
bool QueueLogBytes(LogQueue& queue, std::string_view raw, std::string_view bin,
                   std::string_view exc = {});
// `stored` are the bytes the task will write to each log, counted as lost if it is refused.
bool QueueLogTask(LogQueue& queue, std::initializer_list<std::string_view> parts,
                  const std::array<std::uint32_t, kLogCount>& stored);

struct LogEntry {
  bool is_task = false;
  std::string_view bytes[kLogCount];  // each log's bytes, of an entry that is no task
  std::string_view task;              // the payload of a task
};
// The entry of a popped header and payload, viewing the payload; none for bytes that were not
// framed here.
std::optional<LogEntry> ReadLogEntry(const LogEntryHeader& header, std::string_view payload);

}  // namespace vor
