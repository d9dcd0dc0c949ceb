#pragma once
// The narrow form of a text that goes into a log as text (the RAW log's header): UTF-8 on
// POSIX systems, the calling thread's ANSI code page on Windows, whose default character
// stands for what the code page cannot hold. Received and sent bytes are not texts: they go
// to the logs as they are.
#include <string>
#include <string_view>

namespace vor {
std::string LogTextBytes(std::u16string_view text);
}  // namespace vor
