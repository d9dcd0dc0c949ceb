#pragma once
// The stored form of the logs' text mode: each line feed becomes CR LF, nothing else changes,
// the same on every OS.
#include <cstddef>
#include <string>
#include <string_view>

namespace vor {

void AppendStoredForm(std::string_view record, std::string& out);
std::size_t StoredSize(std::string_view record);

// Bytes in the stored form that stand for a line feed: CR LF, never split by a record, since a
// line feed is stored whole. A CR alone is a received or sent 0D.
constexpr std::string_view kStoredLineFeed = "\r\n";

}  // namespace vor
