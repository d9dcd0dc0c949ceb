/*
 * Builds queue entries of two types and reads them back: bytes for the three logs, or a task
 * passed through as it is. The header carries the type and a stored size for each log.
 * ReadLogEntry returns nothing for an unknown type or for sizes that do not fit.
 */
#include "log/log_entry.h"

#include <cstring>

#include "log/stored_form.h"

namespace vor {
namespace {

enum EntryType : std::uint8_t { kBytes = 1, kTask = 2 };

// A bytes entry's payload: the sizes of the RAW and the BIN log's bytes, then those, then the
// exchange log's.
using PartSize = std::uint32_t;

// The view points into the caller's variable, which must outlive it; hence the named sizes in
// QueueLogBytes.
std::string_view BytesOf(const PartSize& size) {
  return std::string_view(reinterpret_cast<const char*>(&size), sizeof size);
}

}  // namespace

bool QueueLogBytes(LogQueue& queue, std::string_view raw, std::string_view bin,
                   std::string_view exc) {
  // Nothing to log counts as success and takes no entry.
  if (raw.empty() && bin.empty() && exc.empty()) return true;
  LogEntryHeader header;
  header.type = kBytes;
  header.stored[0] = static_cast<std::uint32_t>(StoredSize(raw));
  header.stored[1] = static_cast<std::uint32_t>(StoredSize(bin));
  header.stored[2] = static_cast<std::uint32_t>(StoredSize(exc));
  const auto raw_size = static_cast<PartSize>(raw.size());
  const auto bin_size = static_cast<PartSize>(bin.size());
  return queue.Push(header, {BytesOf(raw_size), BytesOf(bin_size), raw, bin, exc});
}

bool QueueLogTask(LogQueue& queue, std::initializer_list<std::string_view> parts,
                  const std::array<std::uint32_t, kLogCount>& stored) {
  LogEntryHeader header;
  header.type = kTask;
  for (std::size_t log = 0; log < kLogCount; ++log) header.stored[log] = stored[log];
  return queue.Push(header, parts);
}

std::optional<LogEntry> ReadLogEntry(const LogEntryHeader& header, std::string_view payload) {
  LogEntry entry;
  switch (header.type) {
    case kBytes: {
      PartSize sizes[2] = {0, 0};
      if (payload.size() < sizeof sizes) return std::nullopt;
      std::memcpy(sizes, payload.data(), sizeof sizes);
      payload.remove_prefix(sizeof sizes);
      // Subtracting instead of adding the sizes avoids 32-bit overflow, and the first test keeps
      // the subtraction from wrapping. With 10 bytes left, sizes 4 and 7 are refused (7 > 6),
      // while 4 and 5 leave 1 byte for the exchange log.
      if (sizes[0] > payload.size() || sizes[1] > payload.size() - sizes[0]) return std::nullopt;
      entry.bytes[0] = payload.substr(0, sizes[0]);
      entry.bytes[1] = payload.substr(sizes[0], sizes[1]);
      entry.bytes[2] = payload.substr(sizes[0] + sizes[1]);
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
