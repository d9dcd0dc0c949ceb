#include "log/log_queue.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "platform/pi_mutex.h"

namespace vor {

LogQueue::LogQueue(std::size_t capacity)
    : capacity_(capacity), ring_(new char[capacity]) {  // left untouched until used
  UsePriorityInheritance(lock_);
}

void LogQueue::CopyIn(std::size_t at, const void* from, std::size_t n) {
  if (n == 0) return;  // an empty part may have no data at all
  const std::size_t first = std::min(n, capacity_ - at);
  std::memcpy(ring_.get() + at, from, first);
  std::memcpy(ring_.get(), static_cast<const char*>(from) + first, n - first);
}

void LogQueue::CopyOut(std::size_t at, void* to, std::size_t n) const {
  const std::size_t first = std::min(n, capacity_ - at);
  std::memcpy(to, ring_.get() + at, first);
  std::memcpy(static_cast<char*>(to) + first, ring_.get(), n - first);
}

void LogQueue::Open() {
  std::lock_guard<std::mutex> hold(lock_);
  open_ = true;
  used_ = 0;
  refused_ = {};
  woken_ = false;
}

void LogQueue::Close() {
  std::lock_guard<std::mutex> hold(lock_);
  open_ = false;
}

bool LogQueue::Push(LogEntryHeader header, std::initializer_list<std::string_view> parts) {
  std::size_t length = 0;
  for (const std::string_view part : parts) length += part.size();
  header.length = static_cast<std::uint32_t>(length);
  const std::size_t total = sizeof header + length;
  bool wake;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!open_) return false;
    if (total > capacity_ - used_) {
      for (std::size_t log = 0; log < kLogCount; ++log) refused_[log] += header.stored[log];
      // So that the writer reports the loss as soon as it can.
      woken_ = true;
      wake_.notify_one();
      return false;
    }
    // An empty ring starts again at its beginning, so the pages in use stay the same few: every
    // fresh page is a fault (on a virtual machine, one of the host too) on whichever of our
    // threads first writes it, the tick among them. No Pop is copying while the ring is empty.
    if (used_ == 0) head_ = 0;
    std::size_t at = (head_ + used_) % capacity_;
    CopyIn(at, &header, sizeof header);
    at = (at + sizeof header) % capacity_;
    for (const std::string_view part : parts) {
      CopyIn(at, part.data(), part.size());
      at = (at + part.size()) % capacity_;
    }
    used_ += total;
    wake = std::exchange(waiting_for_entry_, false);
  }
  if (wake) wake_.notify_one();
  return true;
}

// Producers write only into the free part of the ring, so the oldest entry is read without the
// lock; its space is given back afterwards.
bool LogQueue::Pop(LogEntryHeader& header, std::string& payload) {
  std::size_t head;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (used_ == 0) return false;
    head = head_;
  }
  CopyOut(head, &header, sizeof header);
  payload.resize(header.length);
  CopyOut((head + sizeof header) % capacity_, payload.data(), header.length);
  std::lock_guard<std::mutex> hold(lock_);
  head_ = (head + sizeof header + header.length) % capacity_;
  used_ -= sizeof header + header.length;
  return true;
}

void LogQueue::WaitForEntry(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(lock_);
  waiting_for_entry_ = true;
  wake_.wait_for(hold, timeout, [this] { return woken_ || used_ != 0; });
  waiting_for_entry_ = false;
  woken_ = false;
}

void LogQueue::Nap(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> hold(lock_);
  wake_.wait_for(hold, duration, [this] { return woken_; });
  woken_ = false;
}

void LogQueue::Wake() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    woken_ = true;
  }
  wake_.notify_one();
}

std::array<std::uint64_t, kLogCount> LogQueue::RefusedStoredBytes() {
  std::lock_guard<std::mutex> hold(lock_);
  return refused_;
}

std::array<std::uint64_t, kLogCount> LogQueue::LeftOverStoredBytes() {
  std::lock_guard<std::mutex> hold(lock_);
  std::array<std::uint64_t, kLogCount> sums = refused_;
  for (std::size_t at = head_, left = used_; left > 0;) {
    LogEntryHeader header;
    CopyOut(at, &header, sizeof header);
    for (std::size_t log = 0; log < kLogCount; ++log) sums[log] += header.stored[log];
    const std::size_t total = sizeof header + header.length;
    at = (at + total) % capacity_;
    left -= total;
  }
  return sums;
}

}  // namespace vor
