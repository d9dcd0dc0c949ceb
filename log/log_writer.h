#pragma once
// The log writer, so that no thread that logs ever waits for storage. Records are handed over
// whole through one bounded queue and written in the order they were handed over; what does not
// fit is counted, not waited for. A thread of its own makes the records and texts of the task
// entries and hands the bytes to a storage thread, which alone waits for the files: texts and
// reports go on while the storage stalls. A record reaches its file about kLogFlushDelay after
// it was handed over, unless the storage stalls. Every write and close is checked: the first
// failure of each log is reported at once through the warning callback, with the path and the
// system's reason.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "log/log_queue.h"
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
// How long the teardown waits for the storage before it gives the rest up.
constexpr std::chrono::milliseconds kLogStopWait{1000};

// What a task entry does on the writer's thread: the records it writes go to the logs at the
// task's place in the order.
class LogTaskOutput {
 public:
  virtual void Write(LogId log, std::string_view record) = 0;

 protected:
  ~LogTaskOutput() = default;
};
using LogTask = std::function<void(std::string_view payload, LogTaskOutput& out)>;
// Tells the operator of a failure; called on the writer's thread, must not wait.
using LogWarning = std::function<void(const std::u16string& text)>;

// Bytes, in the stored form, of each log's records that did not reach its file: lost for
// certain, and held in a write to stalled storage that had not returned when it was given up
// (they reach the file only if the storage returns).
struct LogUnwritten {
  std::array<std::uint64_t, kLogCount> lost{};
  std::array<std::uint64_t, kLogCount> in_stalled_write{};
};

class LogWriter {
 public:
  explicit LogWriter(LogWarning warn, std::size_t queue_bytes = kLogQueueBytes);
  ~LogWriter();  // stops
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Takes the two logs (a log that is not open drops its records; it was reported when it
  // failed to open) and starts the thread. `task` runs the task entries.
  void Start(std::unique_ptr<LogStream> raw, std::u16string raw_path,
             std::unique_ptr<LogStream> bin, std::u16string bin_path, LogTask task);
  bool IsRunning() const { return shared_ != nullptr; }

  // Any thread, never waits for storage. Outside Start and Stop everything is dropped.
  void Append(LogId log, std::string_view record);
  // The command record and the stamp record of one transmission, kept together.
  void AppendPair(std::string_view raw_record, std::string_view bin_record);
  // A task entry, its payload the parts one after another. `stored` are the bytes the task will
  // write to each log, counted as lost if it is dropped. Allocates nothing.
  void AppendTask(std::initializer_list<std::string_view> parts,
                  const std::array<std::uint32_t, kLogCount>& stored);

  // Writes out what is queued and closes both logs, waiting at most kLogStopWait for the
  // storage; then leaves the storage thread to close both logs and end once the storage
  // returns. Returns what did not reach the files.
  LogUnwritten Stop();

 private:
  struct Shared;
  void Push(const LogEntryHeader& header, std::initializer_list<std::string_view> parts);

  LogWarning warn_;
  const std::size_t queue_bytes_;
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  std::thread storage_thread_;
};

}  // namespace vor
