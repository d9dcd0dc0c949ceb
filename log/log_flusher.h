#pragma once
// Writes the logs' buffered records out shortly after they were written, without a flush per
// record: a thread that sleeps while nothing is pending and, once something is, waits the delay
// and then calls the flush under the log lock.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vor {

constexpr std::chrono::milliseconds kLogFlushDelay{200};

class LogFlusher {
 public:
  explicit LogFlusher(std::mutex& log_lock);
  ~LogFlusher();  // stops
  LogFlusher(const LogFlusher&) = delete;
  LogFlusher& operator=(const LogFlusher&) = delete;

  // flush runs on the flusher's thread with the log lock held. No effect while running.
  void Start(std::function<void()> flush);
  // Call with the log lock held, after writing to a log.
  void NoteWritten();
  // Waits for the thread to end; call without the log lock. What is still pending is left to
  // the closing of the logs.
  void Stop();

 private:
  void Run();

  std::mutex& log_lock_;
  std::condition_variable wake_;
  std::function<void()> flush_;
  bool dirty_ = false;     // guarded by log_lock_
  bool stopping_ = false;  // guarded by log_lock_
  std::thread thread_;
};

}  // namespace vor
