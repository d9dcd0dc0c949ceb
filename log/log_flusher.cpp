#include "log/log_flusher.h"

#include <utility>

namespace vor {

LogFlusher::LogFlusher(std::mutex& log_lock) : log_lock_(log_lock) {}

LogFlusher::~LogFlusher() { Stop(); }

void LogFlusher::Start(std::function<void()> flush) {
  if (thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(log_lock_);
    stopping_ = false;
  }
  flush_ = std::move(flush);
  thread_ = std::thread([this] { Run(); });
}

void LogFlusher::NoteWritten() {
  // Only the clean-to-dirty step wakes the thread; later records ride on the same flush.
  if (dirty_) return;
  dirty_ = true;
  wake_.notify_one();
}

void LogFlusher::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(log_lock_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void LogFlusher::Run() {
  std::unique_lock<std::mutex> hold(log_lock_);
  for (;;) {
    wake_.wait(hold, [this] { return dirty_ || stopping_; });
    // The lock is free while waiting, so writers go on buffering meanwhile.
    if (wake_.wait_for(hold, kLogFlushDelay, [this] { return stopping_; })) return;
    flush_();
    dirty_ = false;
  }
}

}  // namespace vor
