#include "log/log_writer.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include "log/log_entry.h"
#include "log/stored_form.h"

namespace vor {
namespace {

// Pending bytes are handed over in pieces of about this size, so a flood neither waits for the
// delay nor piles up in memory.
constexpr std::size_t kHandOverChunk = 256u << 10;

}  // namespace

// The writer's thread: takes the entries in batches, makes the records of the tasks and hands
// each log's bytes to the storage. It never waits for the storage.
class LogWriter::Loop final : public LogTaskOutput {
 public:
  Loop(LogQueue& queue, std::shared_ptr<LogStorage> storage, std::array<bool, kLogCount> open,
       LogTask task, LogEnd end, const LogFailureReport& report)
      : queue_(queue),
        storage_(std::move(storage)),
        open_(open),
        task_(std::move(task)),
        end_(std::move(end)),
        report_(report) {}

  void Run();
  // The owner: the loop takes what is queued until the deadline, hands it over and ends.
  void RequestStop(std::chrono::steady_clock::time_point deadline) {
    stop_deadline_ = deadline;
    stopping_.store(true, std::memory_order_release);
  }
  // The owner, once the loop has ended: closes the storage and reports what the loop had no
  // time to.
  LogUnwritten Finish(std::chrono::steady_clock::time_point deadline);

  void Write(std::string_view raw, std::string_view bin) override {
    Add(0, raw);
    Add(1, bin);
  }
  void WriteExchange(std::string_view rows) override { Add(2, rows); }

 private:
  bool NothingPending() const {
    return std::all_of(pending_.begin(), pending_.end(),
                       [](const std::string& bytes) { return bytes.empty(); });
  }
  std::size_t PendingSize() const {
    std::size_t size = 0;
    for (const std::string& bytes : pending_) size += bytes.size();
    return size;
  }
  void Add(std::size_t log, std::string_view bytes);
  void HandOverAll();
  void ReportFailures();
  void Report(const LogFailure& failure);

  LogQueue& queue_;
  const std::shared_ptr<LogStorage> storage_;
  const std::array<bool, kLogCount> open_;  // as started: records of a log not open are dropped
  const LogTask task_;
  const LogEnd end_;
  const LogFailureReport& report_;
  std::atomic<bool> stopping_{false};
  std::chrono::steady_clock::time_point stop_deadline_;  // written before stopping_ is set

  std::array<std::string, kLogCount> pending_;
  std::chrono::steady_clock::time_point pending_since_;
  // The queue was last found empty then (or the writer woke for an entry): what it takes next
  // came later. Stamping the records when they are taken would add a batch to their wait.
  std::chrono::steady_clock::time_point arrived_after_;
  std::array<bool, kLogCount> write_failure_reported_{};
  std::array<bool, kLogCount> fell_behind_reported_{};
};

void LogWriter::Loop::Add(std::size_t log, std::string_view bytes) {
  if (!open_[log] || bytes.empty()) return;
  if (NothingPending()) pending_since_ = arrived_after_;
  AppendStoredForm(bytes, pending_[log]);
}

void LogWriter::Loop::HandOverAll() {
  // Ticks that logged nothing must not wake the storage thread.
  if (NothingPending()) return;
  storage_->HandOver(pending_);
}

void LogWriter::Loop::Report(const LogFailure& failure) {
  auto& reported = failure.kind == LogFailure::Kind::kFellBehind ? fell_behind_reported_
                                                                 : write_failure_reported_;
  const auto log = static_cast<std::size_t>(failure.log);
  if (reported[log]) return;
  reported[log] = true;
  if (report_) report_(failure);
}

void LogWriter::Loop::ReportFailures() {
  for (const LogFailure& failure : storage_->TakeFailures()) Report(failure);
  const auto refused = queue_.RefusedStoredBytes();
  for (std::size_t log = 0; log < kLogCount; ++log) {
    if (open_[log] && refused[log] != 0) {
      Report({LogFailure::Kind::kFellBehind, static_cast<LogId>(log), 0});
    }
  }
}

void LogWriter::Loop::Run() {
  LogEntryHeader header;
  std::string payload;
  arrived_after_ = std::chrono::steady_clock::now();
  for (;;) {
    const bool stopping = stopping_.load(std::memory_order_acquire);
    bool took = false;
    while (queue_.Pop(header, payload)) {
      took = true;
      if (const auto entry = ReadLogEntry(header, payload)) {
        if (!entry->is_task) {
          Write(entry->bytes[0], entry->bytes[1]);
          WriteExchange(entry->bytes[2]);
        } else if (task_) {
          task_(entry->task, *this);
        }
      }
      if (PendingSize() >= kHandOverChunk) HandOverAll();
      // What is still queued then is given up, and counted.
      if (stopping && std::chrono::steady_clock::now() >= stop_deadline_) break;
    }
    const auto drained = std::chrono::steady_clock::now();
    arrived_after_ = drained;
    if (stopping && end_) end_(*this);
    ReportFailures();
    const auto since = drained - pending_since_;
    if (stopping || since >= kLogFlushDelay) HandOverAll();
    if (stopping) return;
    const bool any = !NothingPending();
    const auto flush_in = any ? std::chrono::ceil<std::chrono::milliseconds>(kLogFlushDelay - since)
                              : std::chrono::milliseconds(1000);
    if (took) {
      queue_.Nap(std::min(kLogBatchInterval, flush_in));
    } else {
      queue_.WaitForEntry(flush_in);
      arrived_after_ = std::chrono::steady_clock::now();
    }
  }
}

LogUnwritten LogWriter::Loop::Finish(std::chrono::steady_clock::time_point deadline) {
  LogUnwritten unwritten = storage_->CloseBy(deadline);
  ReportFailures();
  const auto left_over = queue_.LeftOverStoredBytes();
  for (std::size_t log = 0; log < kLogCount; ++log) {
    if (open_[log]) unwritten.lost[log] += left_over[log];
  }
  return unwritten;
}

LogWriter::LogWriter(LogFailureReport report, std::size_t queue_bytes)
    : report_(std::move(report)), queue_bytes_(queue_bytes), queue_(queue_bytes) {}

LogWriter::~LogWriter() { Stop(); }

void LogWriter::Start(std::unique_ptr<LogFile> raw, std::unique_ptr<LogFile> bin, LogTask task,
                      std::unique_ptr<LogFile> exc, LogEnd end) {
  if (loop_) return;
  const auto is_open = [](const std::unique_ptr<LogFile>& file) { return file && file->IsOpen(); };
  const std::array<bool, kLogCount> open{is_open(raw), is_open(bin), is_open(exc)};
  queue_.Open();
  // Bytes handed to the storage and not yet written stay within the queue's own bound.
  auto storage = LogStorage::Start(std::move(raw), std::move(bin), queue_bytes_,
                                   [this] { queue_.Wake(); }, std::move(exc));
  loop_ = std::make_unique<Loop>(queue_, std::move(storage), open, std::move(task),
                                 std::move(end), report_);
  thread_ = std::thread([loop = loop_.get()] { loop->Run(); });
}

void LogWriter::Append(std::string_view raw, std::string_view bin, std::string_view exc) {
  QueueLogBytes(queue_, raw, bin, exc);
}

void LogWriter::AppendTask(std::initializer_list<std::string_view> parts,
                           const std::array<std::uint32_t, kLogCount>& stored) {
  QueueLogTask(queue_, parts, stored);
}

LogUnwritten LogWriter::Stop() {
  if (!loop_) return {};
  const auto deadline = std::chrono::steady_clock::now() + kLogStopWait;
  queue_.Close();
  loop_->RequestStop(deadline);
  queue_.Wake();
  // The loop never waits for the storage: it ends by the deadline.
  thread_.join();
  const LogUnwritten unwritten = loop_->Finish(deadline);
  loop_.reset();
  return unwritten;
}

}  // namespace vor
