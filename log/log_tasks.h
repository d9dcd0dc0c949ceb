#pragma once
// The task entries that the window's core hands to the log writer: each payload begins with its
// kind, then the kind's fixed part, then its bytes.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vor {

enum class LogTaskKind : std::uint8_t {
  kTick = 1,       // a tick's report (tx/tick.cpp)
  kManualRecords,  // the manual send's records of a staging
  kRead,           // the byte records of one read, with the counter at the read's return
  kStart,          // the connection's start stamp
};

template <typename T>
std::string_view PayloadBytes(const T& value) {
  return std::string_view(reinterpret_cast<const char*>(&value), sizeof value);
}

// Takes a fixed part off the payload's front; false when it is too short.
template <typename T>
bool TakePayload(std::string_view& payload, T& value) {
  if (payload.size() < sizeof value) return false;
  std::memcpy(&value, payload.data(), sizeof value);
  payload.remove_prefix(sizeof value);
  return true;
}

struct ManualRecordsHead {
  std::uint64_t staging;
  std::uint32_t raw_size;  // the RAW log's bytes, then the BIN log's
};

struct ReadHead {
  std::int64_t stamp;
};

}  // namespace vor
