#include "log/log_entry.h"

#include <cstring>

#include "log/stored_form.h"

namespace vor {
namespace {

enum EntryType : std::uint8_t { kBytes = 1, kTask = 2 };

// A bytes entry's payload: the size of the RAW log's bytes, then those, then the BIN log's.
using RawSize = std::uint32_t;

std::string_view BytesOf(const RawSize& size) {
  return std::string_view(reinterpret_cast<const char*>(&size), sizeof size);
}

}  // namespace

bool QueueLogBytes(LogQueue& queue, std::string_view raw, std::string_view bin) {
  if (raw.empty() && bin.empty()) return true;
  LogEntryHeader header;
  header.type = kBytes;
  header.stored[0] = static_cast<std::uint32_t>(StoredSize(raw));
  header.stored[1] = static_cast<std::uint32_t>(StoredSize(bin));
  const auto raw_size = static_cast<RawSize>(raw.size());
  return queue.Push(header, {BytesOf(raw_size), raw, bin});
}

bool QueueLogTask(LogQueue& queue, std::initializer_list<std::string_view> parts,
                  const std::array<std::uint32_t, kLogCount>& stored) {
  LogEntryHeader header;
  header.type = kTask;
  header.stored[0] = stored[0];
  header.stored[1] = stored[1];
  return queue.Push(header, parts);
}

std::optional<LogEntry> ReadLogEntry(const LogEntryHeader& header, std::string_view payload) {
  LogEntry entry;
  switch (header.type) {
    case kBytes: {
      RawSize raw_size = 0;
      if (payload.size() < sizeof raw_size) return std::nullopt;
      std::memcpy(&raw_size, payload.data(), sizeof raw_size);
      payload.remove_prefix(sizeof raw_size);
      if (raw_size > payload.size()) return std::nullopt;
      entry.bytes[0] = payload.substr(0, raw_size);
      entry.bytes[1] = payload.substr(raw_size);
      return entry;
    }
    case kTask:
      entry.is_task = true;
      entry.task = payload;
      return entry;
    default:
      return std::nullopt;
  }
}

}  // namespace vor
