#pragma once
// The log writer, so that no thread that logs ever waits for storage. Records are handed over
// whole through one bounded queue and written in the order they were handed over; what does not
// fit is counted, not waited for. A thread of its own takes the entries in batches, makes the
// records of the task entries and hands the bytes to the storage (log_storage.h), which alone
// waits for the files: texts and reports go on while the storage stalls. A record reaches its
// file about kLogFlushDelay after it was handed over, unless the storage stalls. Every write and
// close is checked: the first failure of each kind of each log is reported at once, as data.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <thread>

#include "log/log_queue.h"
#include "log/log_storage.h"
#include "log/log_stream.h"

namespace vor {

// While entries keep coming, the writer takes them in batches this far apart (a display frame),
// not woken by each: on a shared processor every wake-up of another thread of ours can hold the
// tick's next wake-up back behind a busy process.
constexpr std::chrono::milliseconds kLogBatchInterval{16};
// Two batches, counted from when the oldest pending record came: the storage thread wakes half as
// often as the writer, and a kill or a crash takes less than 50 ms of data from the logs.
constexpr std::chrono::milliseconds kLogFlushDelay = 2 * kLogBatchInterval;
// Seconds of a flood at the highest line speeds.
constexpr std::size_t kLogQueueBytes = 64u << 20;
// How long the teardown waits for the writer and the storage before it gives the rest up.
constexpr std::chrono::milliseconds kLogStopWait{1000};

// Where a task entry's records go: to the logs at the task's place in the order.
class LogTaskOutput {
 public:
  virtual void Write(std::string_view raw, std::string_view bin) = 0;
  virtual void WriteExchange(std::string_view rows) = 0;

 protected:
  ~LogTaskOutput() = default;
};
using LogTask = std::function<void(std::string_view payload, LogTaskOutput& out)>;
// Runs once on the writer's thread as it stops, after the last entry: the last records.
using LogEnd = std::function<void(LogTaskOutput& out)>;
// Tells of a failure; called on the writer's thread (and in Stop), must not wait.
using LogFailureReport = std::function<void(const LogFailure& failure)>;

class LogWriter {
 public:
  explicit LogWriter(LogFailureReport report, std::size_t queue_bytes = kLogQueueBytes);
  ~LogWriter();  // stops
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // The owner's thread, as Stop and IsRunning. Takes the logs (a log that is not open, or none,
  // drops its records) and starts the threads. `task` runs the task entries.
  void Start(std::unique_ptr<LogFile> raw, std::unique_ptr<LogFile> bin, LogTask task,
             std::unique_ptr<LogFile> exc = nullptr, LogEnd end = nullptr);
  bool IsRunning() const { return loop_ != nullptr; }

  // Any thread at any time, never waits for storage; outside Start and Stop everything is
  // dropped. Each log's bytes of one hand-over, kept together.
  void Append(std::string_view raw, std::string_view bin, std::string_view exc = {});
  // A task entry, its payload the parts one after another. `stored` are the bytes the task will
  // write to each log, counted as lost if it is dropped. Allocates nothing.
  void AppendTask(std::initializer_list<std::string_view> parts,
                  const std::array<std::uint32_t, kLogCount>& stored);

  // Writes out what is queued and closes the logs, waiting at most kLogStopWait; storage that
  // stalls then is left to close the logs once it returns. Returns what did not reach the files.
  LogUnwritten Stop();

 private:
  class Loop;

  const LogFailureReport report_;
  const std::size_t queue_bytes_;
  // As long as the writer lives, so that handing over is safe whatever the owner does meanwhile.
  LogQueue queue_;
  std::unique_ptr<Loop> loop_;
  std::thread thread_;
};

}  // namespace vor
