#include "log/log_writer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "app/text.h"
#include "platform/file_system.h"

namespace vor {
namespace {

enum EntryType : std::uint8_t { kRecord = 1, kPair = 2, kTask = 3 };

// Pending bytes are written out in pieces of about this size, so a flood neither waits for the
// delay nor piles up in memory.
constexpr std::size_t kWriteChunk = 256u << 10;

}  // namespace

// Two threads: the writer takes the entries from the queue, makes their records and texts and
// hands the bytes of each log to the storage thread, which alone waits for the files. So the
// texts of the ticks and the reports of losses go on while the storage stalls.
struct LogWriter::Shared final : LogTaskOutput {
  Shared(const LogWarning& w, std::size_t queue_bytes, LogTask t)
      : queue(queue_bytes), outbox_bytes(queue_bytes), warn(w), task(std::move(t)) {}

  // Writer thread.
  void Run();
  void Write(LogId log, std::string_view record) override;
  void Take(const LogEntryHeader& header, std::string_view payload);
  void HandOverAll();
  void ReportFailures();
  void ReportDrop(std::size_t log);
  void ReportDrops();
  void Report(const std::u16string& text);
  // Storage thread.
  void Store();
  // Writes or closes one log outside the lock; false once the storage has been given up.
  bool WriteOut(std::size_t log, std::string& bytes, std::unique_lock<std::mutex>& hold);
  bool Close(std::size_t log, std::unique_lock<std::mutex>& hold);
  void NoteFailure(std::size_t log, int error);

  LogQueue queue;
  // Bytes handed to the storage thread and not yet written stay within this bound, the queue's
  // own; what would go beyond it is lost and counted.
  const std::size_t outbox_bytes;
  LogWarning warn;
  LogTask task;
  std::u16string paths[kLogCount];
  bool open[kLogCount] = {false, false};  // as started: records of a log not open are dropped
  std::atomic<bool> stop_requested{false};
  std::atomic<bool> writer_given_up{false};
  std::atomic<std::uint64_t> dropped[kLogCount] = {0, 0};

  // Writer thread only.
  std::string pending[kLogCount];
  std::chrono::steady_clock::time_point pending_since;
  // The queue was last found empty then (or the writer woke for an entry): what it takes next
  // came later. Stamping the records when they are taken would add a batch to their wait.
  std::chrono::steady_clock::time_point arrived_after;
  bool failure_reported[kLogCount] = {false, false};
  bool drops_reported[kLogCount] = {false, false};

  // Shared by the writer, the storage thread and the teardown.
  std::mutex io_mutex;
  std::condition_variable io_changed;
  std::unique_ptr<LogStream> logs[kLogCount];  // used outside the lock by the storage thread
  std::string outbox[kLogCount];
  std::uint64_t lost[kLogCount] = {0, 0};
  std::vector<std::pair<std::size_t, int>> failures;  // not yet reported
  bool handing_done = false;
  bool storage_done = false;
  bool storage_given_up = false;
  int writing = -1;               // the log in a write or close, or -1
  std::size_t writing_bytes = 0;  // of that write
};

// In the failures: bytes that did not fit into that bound.
constexpr int kDidNotFit = 0;

void LogWriter::Shared::Write(LogId log, std::string_view record) {
  const auto i = static_cast<std::size_t>(log);
  if (!open[i] || record.empty()) return;
  if (pending[0].empty() && pending[1].empty()) pending_since = arrived_after;
  AppendStoredForm(record, pending[i]);
}

void LogWriter::Shared::Take(const LogEntryHeader& header, std::string_view payload) {
  switch (header.type) {
    case kRecord:
      Write(static_cast<LogId>(header.log), payload);
      break;
    case kPair: {
      std::uint32_t raw_size = 0;
      std::memcpy(&raw_size, payload.data(), sizeof raw_size);
      payload.remove_prefix(sizeof raw_size);
      Write(LogId::Raw, payload.substr(0, raw_size));
      Write(LogId::Bin, payload.substr(raw_size));
      break;
    }
    case kTask:
      if (task) task(payload, *this);
      break;
    default:
      break;
  }
}

void LogWriter::Shared::HandOverAll() {
  // Ticks that logged nothing must not wake the storage thread.
  if (pending[0].empty() && pending[1].empty()) return;
  {
    std::lock_guard<std::mutex> hold(io_mutex);
    for (std::size_t log = 0; log < kLogCount; ++log) {
      std::string& bytes = pending[log];
      if (bytes.empty()) continue;
      if (outbox[0].size() + outbox[1].size() + bytes.size() > outbox_bytes) {
        lost[log] += bytes.size();
        failures.emplace_back(log, kDidNotFit);
      } else if (outbox[log].empty()) {
        outbox[log].swap(bytes);
      } else {
        outbox[log] += bytes;
      }
      bytes.clear();
    }
  }
  io_changed.notify_all();
}

void LogWriter::Shared::Report(const std::u16string& text) {
  if (warn) warn(text);
}

void LogWriter::Shared::ReportFailures() {
  std::vector<std::pair<std::size_t, int>> taken;
  {
    std::lock_guard<std::mutex> hold(io_mutex);
    taken.swap(failures);
  }
  for (const auto& [log, error] : taken) {
    if (error == kDidNotFit) {
      ReportDrop(log);
      continue;
    }
    if (failure_reported[log]) continue;
    failure_reported[log] = true;
    Report(FormatText("ログファイルに書き込めませんでした．%s (%s)", ToUtf8(paths[log]).c_str(),
                      FileErrorText(error).c_str()));
  }
}

void LogWriter::Shared::ReportDrop(std::size_t log) {
  if (drops_reported[log]) return;
  drops_reported[log] = true;
  Report(FormatText("ログファイルへの書き込みが追いつかず，記録できなかったデータがあります．%s",
                    ToUtf8(paths[log]).c_str()));
}

void LogWriter::Shared::ReportDrops() {
  for (std::size_t log = 0; log < kLogCount; ++log) {
    if (dropped[log].load() != 0) ReportDrop(log);
  }
}

void LogWriter::Shared::Run() {
  LogEntryHeader header;
  std::string payload;
  arrived_after = std::chrono::steady_clock::now();
  while (!writer_given_up) {
    const bool stopping = stop_requested.load();
    bool took = false;
    while (!writer_given_up && queue.Pop(header, payload)) {
      took = true;
      Take(header, payload);
      if (pending[0].size() + pending[1].size() >= kWriteChunk) HandOverAll();
    }
    const auto drained = std::chrono::steady_clock::now();
    arrived_after = drained;
    if (writer_given_up) break;
    ReportFailures();
    ReportDrops();
    const auto since = drained - pending_since;
    if (stopping || since >= kLogFlushDelay) HandOverAll();
    if (stopping) break;
    const bool any = !pending[0].empty() || !pending[1].empty();
    const auto flush_in =
        any ? std::chrono::ceil<std::chrono::milliseconds>(kLogFlushDelay - since)
            : std::chrono::milliseconds(1000);
    if (took) {
      queue.Nap(std::min(kLogBatchInterval, flush_in));
    } else {
      queue.WaitForEntry(flush_in);
      arrived_after = std::chrono::steady_clock::now();
    }
  }
  {
    std::lock_guard<std::mutex> hold(io_mutex);
    handing_done = true;
  }
  io_changed.notify_all();
}

void LogWriter::Shared::NoteFailure(std::size_t log, int error) {
  failures.emplace_back(log, error);
  queue.Wake();
}

bool LogWriter::Shared::WriteOut(std::size_t log, std::string& bytes,
                                 std::unique_lock<std::mutex>& hold) {
  writing = static_cast<int>(log);
  writing_bytes = bytes.size();
  hold.unlock();
  // May block for as long as the storage stalls; only this thread waits for it.
  const LogWriteResult result = logs[log]->Write(bytes);
  hold.lock();
  writing = -1;
  if (storage_given_up) return false;
  lost[log] += bytes.size() - result.written;
  if (result.error != 0) NoteFailure(log, result.error);
  bytes.clear();
  return true;
}

bool LogWriter::Shared::Close(std::size_t log, std::unique_lock<std::mutex>& hold) {
  writing = static_cast<int>(log);
  writing_bytes = 0;
  hold.unlock();
  const int error = logs[log]->Close();
  hold.lock();
  writing = -1;
  if (storage_given_up) return false;
  if (error != 0) NoteFailure(log, error);
  return true;
}

void LogWriter::Shared::Store() {
  std::string bytes;
  std::unique_lock<std::mutex> hold(io_mutex);
  bool going = true;
  while (going) {
    io_changed.wait(hold, [&] {
      return storage_given_up || handing_done || !outbox[0].empty() || !outbox[1].empty();
    });
    if (storage_given_up) break;
    bool wrote = false;
    for (std::size_t log = 0; going && log < kLogCount; ++log) {
      if (outbox[log].empty()) continue;
      bytes.swap(outbox[log]);
      going = WriteOut(log, bytes, hold);
      wrote = true;
    }
    if (!going || wrote || !handing_done) continue;
    for (std::size_t log = 0; going && log < kLogCount; ++log) going = Close(log, hold);
    break;
  }
  // Once given up, the logs are closed here when the stalled write returns.
  for (auto& log : logs) log->Close();
  storage_done = true;
  io_changed.notify_all();
}

LogWriter::LogWriter(LogWarning warn, std::size_t queue_bytes)
    : warn_(std::move(warn)), queue_bytes_(queue_bytes) {}

LogWriter::~LogWriter() { Stop(); }

void LogWriter::Start(std::unique_ptr<LogStream> raw, std::u16string raw_path,
                      std::unique_ptr<LogStream> bin, std::u16string bin_path, LogTask task) {
  if (shared_) return;
  auto shared = std::make_shared<Shared>(warn_, queue_bytes_, std::move(task));
  shared->logs[0] = raw ? std::move(raw) : std::make_unique<LogStream>();
  shared->logs[1] = bin ? std::move(bin) : std::make_unique<LogStream>();
  for (std::size_t log = 0; log < kLogCount; ++log) shared->open[log] = shared->logs[log]->IsOpen();
  shared->paths[0] = std::move(raw_path);
  shared->paths[1] = std::move(bin_path);
  shared_ = shared;
  thread_ = std::thread([shared] { shared->Run(); });
  storage_thread_ = std::thread([shared] { shared->Store(); });
}

void LogWriter::Push(const LogEntryHeader& header, std::initializer_list<std::string_view> parts) {
  Shared* shared = shared_.get();
  if (!shared) return;
  if (shared->queue.Push(header, parts)) return;
  for (std::size_t log = 0; log < kLogCount; ++log) {
    if (shared->open[log]) shared->dropped[log].fetch_add(header.stored[log]);
  }
  shared->queue.Wake();  // so the writer reports the loss as soon as it can
}

void LogWriter::Append(LogId log, std::string_view record) {
  if (record.empty()) return;
  LogEntryHeader header;
  header.type = kRecord;
  header.log = static_cast<std::uint8_t>(log);
  header.stored[static_cast<std::size_t>(log)] = static_cast<std::uint32_t>(StoredSize(record));
  Push(header, {record});
}

void LogWriter::AppendPair(std::string_view raw_record, std::string_view bin_record) {
  LogEntryHeader header;
  header.type = kPair;
  header.stored[0] = static_cast<std::uint32_t>(StoredSize(raw_record));
  header.stored[1] = static_cast<std::uint32_t>(StoredSize(bin_record));
  const auto raw_size = static_cast<std::uint32_t>(raw_record.size());
  Push(header, {std::string_view(reinterpret_cast<const char*>(&raw_size), sizeof raw_size),
                raw_record, bin_record});
}

void LogWriter::AppendTask(std::initializer_list<std::string_view> parts,
                           const std::array<std::uint32_t, kLogCount>& stored) {
  LogEntryHeader header;
  header.type = kTask;
  header.stored[0] = stored[0];
  header.stored[1] = stored[1];
  Push(header, parts);
}

LogUnwritten LogWriter::Stop() {
  LogUnwritten unwritten{};
  if (!shared_) return unwritten;
  const std::shared_ptr<Shared> shared = std::move(shared_);
  shared->stop_requested.store(true);
  shared->queue.Wake();
  bool done;
  {
    std::unique_lock<std::mutex> hold(shared->io_mutex);
    done = shared->io_changed.wait_for(hold, kLogStopWait, [&] { return shared->storage_done; });
    if (!done) {
      // The storage stalls in a write: the storage thread is left to close both logs and end
      // when it returns (a close here, on the window's thread, could stall on the same
      // storage), and what it still holds reaches the file only if the storage returns.
      shared->storage_given_up = true;
      if (shared->writing >= 0) unwritten.in_stalled_write[shared->writing] = shared->writing_bytes;
    }
  }
  // The writer never waits for storage: it ends at once.
  shared->writer_given_up.store(!done);
  shared->queue.Wake();
  thread_.join();
  // What the writer had no time to report is reported here.
  if (done) shared->ReportFailures();
  std::uint64_t queued[kLogCount] = {0, 0};
  shared->queue.QueuedStoredBytes(queued);
  std::lock_guard<std::mutex> hold(shared->io_mutex);
  for (std::size_t log = 0; log < kLogCount; ++log) {
    unwritten.lost[log] = shared->dropped[log].load() + shared->lost[log] + queued[log] +
                          shared->pending[log].size() + shared->outbox[log].size();
  }
  if (done) {
    storage_thread_.join();
  } else {
    storage_thread_.detach();
  }
  return unwritten;
}

}  // namespace vor
