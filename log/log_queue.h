#pragma once
// The bounded queue between the threads that log and the log writer: one ring of bytes,
// allocated once, holding whole entries in the order they were handed over. Handing over never
// waits for the writer: the lock is held by anyone only to copy one entry's bytes (a
// priority-inheritance mutex, as the real-time tick shares it), and an entry that does not fit
// is refused at once. It takes entries only while it is open, between the writer's start and
// its stop; it lives as long as the writer, so any thread may hand over at any time.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vor {

// The exchange log is the third: written by the writer itself, from the stamps of the others.
enum class LogId : std::uint8_t { Raw = 0, Bin = 1, Exc = 2 };
constexpr std::size_t kLogCount = 3;

struct LogEntryHeader {
  std::uint32_t length = 0;  // payload bytes
  std::uint8_t type = 0;     // the writer's meaning
  // Bytes, in the stored form, that the entry will add to each log: what is lost if it is not.
  std::uint32_t stored[kLogCount] = {};
};

class LogQueue {
 public:
  explicit LogQueue(std::size_t capacity);
  LogQueue(const LogQueue&) = delete;
  LogQueue& operator=(const LogQueue&) = delete;

  // The owner: empties the queue and starts taking entries...
  void Open();
  // ...and stops: whatever is pushed from then on is dropped, not counted.
  void Close();

  // Any thread. The parts are the payload, one after another. False when it was not queued:
  // when the queue is closed, or when the entry does not fit, which the open queue counts
  // (LeftOverStoredBytes) and wakes the writer for.
  bool Push(LogEntryHeader header, std::initializer_list<std::string_view> parts);

  // The writer only: the next entry, copied out; false when the queue is empty.
  bool Pop(LogEntryHeader& header, std::string& payload);
  // The writer only: waits until something is pushed (or Wake) or the time is up.
  void WaitForEntry(std::chrono::milliseconds timeout);
  // The writer only: waits until Wake or the time is up; pushes meanwhile do not wake it, so a
  // thread that pushes often does not wake it each time.
  void Nap(std::chrono::milliseconds duration);
  void Wake();

  // Sums of LogEntryHeader::stored over the entries refused since the queue opened...
  std::array<std::uint64_t, kLogCount> RefusedStoredBytes();
  // ...and over those as well as the entries still queued.
  std::array<std::uint64_t, kLogCount> LeftOverStoredBytes();

 private:
  void CopyIn(std::size_t at, const void* from, std::size_t n);
  void CopyOut(std::size_t at, void* to, std::size_t n) const;

  const std::size_t capacity_;
  const std::unique_ptr<char[]> ring_;
  std::mutex lock_;  // priority-inheriting
  std::size_t head_ = 0;  // guarded by lock_: offset of the oldest entry
  std::size_t used_ = 0;  // guarded by lock_
  bool open_ = false;               // guarded by lock_
  std::array<std::uint64_t, kLogCount> refused_{};  // guarded by lock_
  bool waiting_for_entry_ = false;  // guarded by lock_
  bool woken_ = false;              // guarded by lock_
  // Not a semaphore: the library's timed wait on one spins and yields the processor before it
  // sleeps, and each yield may let a busy process hold the tick's next wake-up back.
  std::condition_variable wake_;
};

}  // namespace vor
