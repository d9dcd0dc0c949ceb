// Placeholder: replaced by its owner.
#include "log/log_stream.h"
namespace vor {
LogStream::~LogStream() {}
int LogStream::Open(const std::string&) { return 0; }
bool LogStream::IsOpen() const { return false; }
void LogStream::Write(std::string_view) {}
void LogStream::Flush() {}
void LogStream::Close() {}
}  // namespace vor
