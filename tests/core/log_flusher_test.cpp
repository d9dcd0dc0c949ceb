/*
 * Checks that the flusher calls its callback some time after a write is noted, once for writes
 * noted together, and not at all when nothing is pending. Each test counts the calls in an atomic,
 * since they come from another thread. The counter and the mutex are declared before the flusher,
 * so they outlive it.
 */
#include "log/log_flusher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace vor {
namespace {

// Waits, far beyond the flusher's delay, until the count reaches the expected value.
bool CountSoonReaches(const std::atomic<int>& count, int expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (count.load() < expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Going past the expected value fails too.
  return count.load() == expected;
}

// NoteWritten is called with the flusher's own mutex held. Holding it over the loop keeps the
// writes together as one batch.
void NoteWrites(std::mutex& lock, LogFlusher& flusher, int writes) {
  std::lock_guard<std::mutex> hold(lock);
  for (int i = 0; i < writes; ++i) flusher.NoteWritten();
}

TEST(LogFlusher, FlushesOnceForWritesTogetherAndThenSleeps) {
  std::mutex lock;
  std::atomic<int> flushes{0};
  LogFlusher flusher(lock);
  flusher.Start([&] { ++flushes; });
  NoteWrites(lock, flusher, 3);
  EXPECT_TRUE(CountSoonReaches(flushes, 1));
  // Nothing pending: no further flush, however long it waits.
  std::this_thread::sleep_for(3 * kLogFlushDelay);
  EXPECT_EQ(flushes.load(), 1);
  NoteWrites(lock, flusher, 1);
  EXPECT_TRUE(CountSoonReaches(flushes, 2));
  flusher.Stop();
}

TEST(LogFlusher, WritesBeforeStartAreFlushedOnceStarted) {
  std::mutex lock;
  std::atomic<int> flushes{0};
  LogFlusher flusher(lock);
  NoteWrites(lock, flusher, 1);
  flusher.Start([&] { ++flushes; });
  EXPECT_TRUE(CountSoonReaches(flushes, 1));
}

TEST(LogFlusher, StartsAgainAfterStop) {
  std::mutex lock;
  std::atomic<int> flushes{0};
  LogFlusher flusher(lock);
  flusher.Stop();  // not running: nothing to do
  flusher.Start([&] { ++flushes; });
  flusher.Stop();
  EXPECT_EQ(flushes.load(), 0);
  // Adding 10 instead of 1 tells the callbacks apart: a call of the first one would spoil the
  // exact 10.
  flusher.Start([&] { flushes += 10; });
  NoteWrites(lock, flusher, 1);
  EXPECT_TRUE(CountSoonReaches(flushes, 10));
}  // the destructor stops it

}  // namespace
}  // namespace vor
