#pragma once
// The log writer's storage: a thread of its own, the only one that waits for the files, writes
// what is handed over to the logs in that order. Handing over never waits: the bytes wait in
// an outbox of bounded size, and what does not fit is lost and counted. Closing waits for the
// storage until a deadline; storage that still stalls then is given up, and its thread left to
// close the logs and end once the stalled write returns.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "log/log_queue.h"
#include "log/log_stream.h"
#include "platform/pi_mutex.h"

namespace vor {

// A failure of one log, as data: the window's core words it for the operator.
struct LogFailure {
  enum class Kind : std::uint8_t {
    kWriteFailed,  // a write or a close failed, for the reason `error` (file_system.h codes)
    kFellBehind,   // records were left out, as the storage did not keep up with them
  };
  Kind kind = Kind::kWriteFailed;
  LogId log = LogId::Raw;
  int error = 0;
  bool operator==(const LogFailure&) const = default;
};

// Bytes, in the stored form, of each log's records that did not reach its file: lost for
// certain, and held in a write to stalled storage that had not returned when it was given up
// (they reach the file only if the storage returns).
struct LogUnwritten {
  std::array<std::uint64_t, kLogCount> lost{};
  std::array<std::uint64_t, kLogCount> in_stalled_write{};
};

class LogStorage {
 public:
  // Starts the storage's thread on the logs (each open or not; no exchange log is one not open).
  // `noted` is called when a failure is noted, with the storage's lock held and never once
  // CloseBy has returned: it may only wake whoever takes the failures.
  static std::shared_ptr<LogStorage> Start(std::unique_ptr<LogFile> raw,
                                           std::unique_ptr<LogFile> bin, std::size_t outbox_bytes,
                                           std::function<void()> noted,
                                           std::unique_ptr<LogFile> exc = nullptr);
  LogStorage(const LogStorage&) = delete;
  LogStorage& operator=(const LogStorage&) = delete;

  // One thread at a time, before CloseBy; never waits for the files. Takes each log's bytes in
  // the stored form and leaves them empty; what does not fit into the outbox is lost, counted
  // and noted.
  void HandOver(std::array<std::string, kLogCount>& bytes);
  // The failures noted since the last call, in their order.
  std::vector<LogFailure> TakeFailures();
  // The owner, once: writes out what it holds, closes the logs (RAW first) and ends, waiting
  // until `deadline` at most. Returns what did not reach the files.
  LogUnwritten CloseBy(std::chrono::steady_clock::time_point deadline);

 private:
  LogStorage(std::array<std::unique_ptr<LogFile>, kLogCount> files, std::size_t outbox_bytes,
             std::function<void()> noted);
  bool OutboxEmpty() const VOR_REQUIRES(lock_);
  std::size_t OutboxSize() const VOR_REQUIRES(lock_);
  void Run();
  // Write or close one log with the lock let go; false once the storage has been given up.
  bool WriteOut(std::size_t log, std::string& bytes) VOR_REQUIRES(lock_);
  bool CloseLog(std::size_t log) VOR_REQUIRES(lock_);
  void Note(std::size_t log, LogFailure::Kind kind, int error) VOR_REQUIRES(lock_);

  const std::size_t outbox_bytes_;
  const std::function<void()> noted_;
  std::array<std::unique_ptr<LogFile>, kLogCount> files_;  // the storage thread's, without the lock
  std::thread thread_;                         // the owner's

  PiMutex lock_;
  std::condition_variable_any changed_;
  std::array<std::string, kLogCount> outbox_ VOR_GUARDED_BY(lock_);
  std::array<std::uint64_t, kLogCount> lost_ VOR_GUARDED_BY(lock_){};
  std::vector<LogFailure> failures_ VOR_GUARDED_BY(lock_);
  int writing_ VOR_GUARDED_BY(lock_) = -1;               // the log in a write or close, or -1
  std::size_t writing_bytes_ VOR_GUARDED_BY(lock_) = 0;  // of that write
  bool closing_ VOR_GUARDED_BY(lock_) = false;
  bool done_ VOR_GUARDED_BY(lock_) = false;
  bool given_up_ VOR_GUARDED_BY(lock_) = false;
};

}  // namespace vor
