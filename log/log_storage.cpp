#include "log/log_storage.h"

#include <utility>

namespace vor {

LogStorage::LogStorage(std::array<std::unique_ptr<LogFile>, kLogCount> files,
                       std::size_t outbox_bytes, std::function<void()> noted)
    : outbox_bytes_(outbox_bytes), noted_(std::move(noted)), files_(std::move(files)) {
  for (auto& file : files_) {
    if (!file) file = std::make_unique<LogStream>();
  }
}

std::shared_ptr<LogStorage> LogStorage::Start(std::unique_ptr<LogFile> raw,
                                              std::unique_ptr<LogFile> bin,
                                              std::size_t outbox_bytes,
                                              std::function<void()> noted,
                                              std::unique_ptr<LogFile> exc) {
  // The thread holds the storage too: given up, it outlives its owner's hold.
  std::shared_ptr<LogStorage> storage(new LogStorage(
      {std::move(raw), std::move(bin), std::move(exc)}, outbox_bytes, std::move(noted)));
  storage->thread_ = std::thread([storage] { storage->Run(); });
  return storage;
}

bool LogStorage::OutboxEmpty() const {
  for (const std::string& bytes : outbox_) {
    if (!bytes.empty()) return false;
  }
  return true;
}

std::size_t LogStorage::OutboxSize() const {
  std::size_t size = 0;
  for (const std::string& bytes : outbox_) size += bytes.size();
  return size;
}

void LogStorage::Note(std::size_t log, LogFailure::Kind kind, int error) {
  failures_.push_back({kind, static_cast<LogId>(log), error});
  if (noted_) noted_();
}

void LogStorage::HandOver(std::array<std::string, kLogCount>& bytes) {
  bool added = false;
  {
    PiLock hold(lock_);
    for (std::size_t log = 0; log < kLogCount; ++log) {
      std::string& more = bytes[log];
      if (more.empty()) continue;
      if (OutboxSize() + more.size() > outbox_bytes_) {
        lost_[log] += more.size();
        Note(log, LogFailure::Kind::kFellBehind, 0);
      } else if (outbox_[log].empty()) {
        outbox_[log].swap(more);
        added = true;
      } else {
        outbox_[log] += more;
        added = true;
      }
      more.clear();
    }
  }
  if (added) changed_.notify_all();
}

std::vector<LogFailure> LogStorage::TakeFailures() {
  std::vector<LogFailure> taken;
  PiLock hold(lock_);
  taken.swap(failures_);
  return taken;
}

bool LogStorage::WriteOut(std::size_t log, std::string& bytes) {
  writing_ = static_cast<int>(log);
  writing_bytes_ = bytes.size();
  lock_.unlock();
  // May block for as long as the storage stalls; only this thread waits for it.
  const LogWriteResult result = files_[log]->Write(bytes);
  lock_.lock();
  writing_ = -1;
  if (given_up_) return false;
  lost_[log] += bytes.size() - result.written;
  if (result.error != 0) Note(log, LogFailure::Kind::kWriteFailed, result.error);
  bytes.clear();
  return true;
}

bool LogStorage::CloseLog(std::size_t log) {
  writing_ = static_cast<int>(log);
  writing_bytes_ = 0;
  lock_.unlock();
  const int error = files_[log]->Close();
  lock_.lock();
  writing_ = -1;
  if (given_up_) return false;
  if (error != 0) Note(log, LogFailure::Kind::kWriteFailed, error);
  return true;
}

void LogStorage::Run() {
  std::string bytes;
  lock_.lock();
  bool going = true;
  while (going) {
    while (!given_up_ && !closing_ && OutboxEmpty()) {
      changed_.wait(lock_);
    }
    if (given_up_) break;
    bool wrote = false;
    for (std::size_t log = 0; going && log < kLogCount; ++log) {
      if (outbox_[log].empty()) continue;
      // The emptied buffer goes back to the outbox, so the pieces reuse the same memory.
      bytes.swap(outbox_[log]);
      going = WriteOut(log, bytes);
      wrote = true;
    }
    if (!going || wrote || !closing_) continue;
    for (std::size_t log = 0; going && log < kLogCount; ++log) going = CloseLog(log);
    break;
  }
  const bool given_up = given_up_;
  done_ = true;
  lock_.unlock();
  changed_.notify_all();
  // Given up, the logs are closed here once the stalled write has returned.
  if (given_up) {
    for (auto& file : files_) file->Close();
  }
}

LogUnwritten LogStorage::CloseBy(std::chrono::steady_clock::time_point deadline) {
  LogUnwritten unwritten;
  bool done;
  {
    PiLock hold(lock_);
    closing_ = true;
    changed_.notify_all();
    while (!done_ && changed_.wait_until(lock_, deadline) == std::cv_status::no_timeout) {
    }
    done = done_;
    if (!done) {
      // The storage stalls in a write: its thread is left to close the logs and end when it
      // returns (a close here, on the owner's thread, could stall on the same storage), and
      // what it still holds reaches the file only if the storage returns.
      given_up_ = true;
      if (writing_ >= 0)
        unwritten.in_stalled_write[static_cast<std::size_t>(writing_)] = writing_bytes_;
    }
    for (std::size_t log = 0; log < kLogCount; ++log) {
      unwritten.lost[log] = lost_[log] + outbox_[log].size();
    }
  }
  changed_.notify_all();
  if (done) {
    thread_.join();
  } else {
    thread_.detach();
  }
  return unwritten;
}

}  // namespace vor
