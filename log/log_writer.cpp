#include "log/log_writer.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "app/text.h"
#include "platform/file_system.h"

namespace vor {
namespace {

enum EntryType : std::uint8_t { kRecord = 1, kPair = 2, kTask = 3 };

// Pending bytes are written out in pieces of about this size, so a flood neither waits for the
// delay nor piles up in memory.
constexpr std::size_t kWriteChunk = 256u << 10;

}  // namespace

// The writer thread holds state_mutex whenever it touches the logs or the view, except inside a
// write or close of one log (`writing`): the teardown can then take the lock at any time, close
// what is not in use and give the writer up.
struct LogWriter::Shared : LogTaskOutput {
  Shared(DlgView& v, std::size_t queue_bytes, LogTask t)
      : queue(queue_bytes), view(&v), task(std::move(t)) {}

  void Run();
  // Writer thread: adds a record to a log's pending bytes.
  void Write(LogId log, std::string_view record) override;
  void Take(const LogEntryHeader& header, std::string_view payload);
  // Write or close one log outside the lock; false once the writer has been given up.
  bool WriteOut(std::size_t log, std::unique_lock<std::mutex>& hold);
  bool WriteOutAll(std::unique_lock<std::mutex>& hold);
  bool Close(std::size_t log, std::unique_lock<std::mutex>& hold);
  void ReportFailure(std::size_t log, int error);
  void ReportDrops();
  void Report(const std::u16string& text);

  LogQueue queue;
  DlgView* view;
  LogTask task;
  std::unique_ptr<LogStream> logs[kLogCount];
  std::u16string paths[kLogCount];
  bool open[kLogCount] = {false, false};  // as started: records of a log not open are dropped
  std::atomic<bool> stop_requested{false};
  std::atomic<std::uint64_t> dropped[kLogCount] = {0, 0};
  std::atomic<std::uint64_t> lost[kLogCount] = {0, 0};
  std::atomic<std::uint64_t> unflushed[kLogCount] = {0, 0};

  std::mutex state_mutex;
  std::condition_variable state_changed;
  bool done = false;
  bool abandoned = false;
  int writing = -1;
  std::size_t writing_bytes = 0;  // of the write in progress

  // Writer thread only.
  std::string pending[kLogCount];
  std::chrono::steady_clock::time_point pending_since;
  bool failure_reported[kLogCount] = {false, false};
  bool drops_reported[kLogCount] = {false, false};
};

void LogWriter::Shared::Write(LogId log, std::string_view record) {
  const auto i = static_cast<std::size_t>(log);
  if (!logs[i]->IsOpen() || record.empty()) return;
  if (pending[0].empty() && pending[1].empty()) pending_since = std::chrono::steady_clock::now();
  const std::size_t before = pending[i].size();
  AppendStoredForm(record, pending[i]);
  unflushed[i] += pending[i].size() - before;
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

void LogWriter::Shared::Report(const std::u16string& text) {
  view->SetPaneText(0, text);
  view->PostMessageBox(text, MessageIcon::Warning);
}

void LogWriter::Shared::ReportFailure(std::size_t log, int error) {
  if (failure_reported[log]) return;
  failure_reported[log] = true;
  Report(FormatText("ログファイルに書き込めませんでした．%s (%s)", ToUtf8(paths[log]).c_str(),
                    FileErrorText(error).c_str()));
}

void LogWriter::Shared::ReportDrops() {
  for (std::size_t log = 0; log < kLogCount; ++log) {
    if (drops_reported[log] || dropped[log].load() == 0) continue;
    drops_reported[log] = true;
    Report(FormatText("ログファイルへの書き込みが追いつかず，記録できなかったデータがあります．%s",
                      ToUtf8(paths[log]).c_str()));
  }
}

bool LogWriter::Shared::WriteOut(std::size_t log, std::unique_lock<std::mutex>& hold) {
  std::string& bytes = pending[log];
  if (bytes.empty()) return true;
  writing = static_cast<int>(log);
  writing_bytes = bytes.size();
  hold.unlock();
  // May block for as long as the storage stalls; nothing else waits for it.
  const LogWriteResult result = logs[log]->Write(bytes);
  hold.lock();
  writing = -1;
  if (abandoned) return false;
  lost[log] += bytes.size() - result.written;
  unflushed[log] -= bytes.size();
  bytes.clear();
  if (result.error != 0) ReportFailure(log, result.error);
  return true;
}

bool LogWriter::Shared::WriteOutAll(std::unique_lock<std::mutex>& hold) {
  for (std::size_t log = 0; log < kLogCount; ++log) {
    if (!WriteOut(log, hold)) return false;
  }
  return true;
}

bool LogWriter::Shared::Close(std::size_t log, std::unique_lock<std::mutex>& hold) {
  writing = static_cast<int>(log);
  hold.unlock();
  const int error = logs[log]->Close();
  hold.lock();
  writing = -1;
  if (abandoned) return false;
  if (error != 0) ReportFailure(log, error);
  return true;
}

void LogWriter::Shared::Run() {
  LogEntryHeader header;
  std::string payload;
  std::unique_lock<std::mutex> hold(state_mutex);
  bool going = true;
  while (going && !abandoned) {
    const bool stopping = stop_requested.load();
    while (going && queue.Pop(header, payload)) {
      Take(header, payload);
      if (pending[0].size() + pending[1].size() >= kWriteChunk) going = WriteOutAll(hold);
    }
    if (!going) break;
    ReportDrops();
    const auto since = std::chrono::steady_clock::now() - pending_since;
    if (stopping || since >= kLogFlushDelay) going = WriteOutAll(hold);
    if (!going || stopping) break;
    const bool any = !pending[0].empty() || !pending[1].empty();
    const auto wait = any ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                kLogFlushDelay - since) + std::chrono::milliseconds(1)
                          : std::chrono::milliseconds(1000);
    hold.unlock();
    queue.Wait(wait);
    hold.lock();
  }
  if (going && !abandoned) {
    for (std::size_t log = 0; log < kLogCount && Close(log, hold); ++log) {
    }
  }
  // Given up: the teardown closed the other log, this one is closed here.
  for (auto& log : logs) log->Close();
  done = true;
  state_changed.notify_all();
}

LogWriter::LogWriter(DlgView& view, std::size_t queue_bytes)
    : view_(view), queue_bytes_(queue_bytes) {}

LogWriter::~LogWriter() { Stop(); }

void LogWriter::Start(std::unique_ptr<LogStream> raw, std::u16string raw_path,
                      std::unique_ptr<LogStream> bin, std::u16string bin_path, LogTask task) {
  if (shared_) return;
  auto shared = std::make_shared<Shared>(view_, queue_bytes_, std::move(task));
  shared->logs[0] = raw ? std::move(raw) : std::make_unique<LogStream>();
  shared->logs[1] = bin ? std::move(bin) : std::make_unique<LogStream>();
  for (std::size_t log = 0; log < kLogCount; ++log) shared->open[log] = shared->logs[log]->IsOpen();
  shared->paths[0] = std::move(raw_path);
  shared->paths[1] = std::move(bin_path);
  shared_ = shared;
  thread_ = std::thread([shared] { shared->Run(); });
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
  std::unique_lock<std::mutex> hold(shared->state_mutex);
  const bool done = shared->state_changed.wait_for(hold, kLogStopWait, [&] { return shared->done; });
  std::uint64_t queued[kLogCount] = {0, 0};
  if (!done) {
    // The storage stalls in a write: the writer is left to end when it returns, and what it
    // still holds is lost.
    shared->abandoned = true;
    for (std::size_t log = 0; log < kLogCount; ++log) {
      if (static_cast<int>(log) != shared->writing) shared->logs[log]->Close();
    }
    shared->queue.QueuedStoredBytes(queued);
  }
  for (std::size_t log = 0; log < kLogCount; ++log) {
    unwritten.lost[log] = shared->dropped[log].load() + shared->lost[log].load() + queued[log];
    if (done) continue;
    const std::uint64_t stalled =
        static_cast<int>(log) == shared->writing ? shared->writing_bytes : 0;
    unwritten.lost[log] += shared->unflushed[log].load() - stalled;
    unwritten.in_stalled_write[log] = stalled;
  }
  hold.unlock();
  if (done) {
    thread_.join();
  } else {
    thread_.detach();
  }
  return unwritten;
}

}  // namespace vor
