#pragma once
// Priority inheritance for the mutexes that the real-time tick shares with threads of normal
// priority. Those threads hold them only for short copies, but one of them preempted while
// holding the lock would keep the tick waiting (priority inversion); with priority inheritance
// the holder runs at the waiter's priority until it lets go.
//
// Backends: posix/ (PTHREAD_PRIO_INHERIT on the mutex's own handle). A win32 backend may do
// nothing: Windows raises the priority of lock holders that starve others on its own.
#include <mutex>

#include "platform/thread_annotations.h"

namespace vor {

// Call before the mutex is first used; it stays an ordinary std::mutex to its users. Where the
// system lacks priority inheritance it stays a plain mutex.
void UsePriorityInheritance(std::mutex& mutex);

// A priority-inheriting mutex that the compiler's thread-safety analysis knows as a lock, so
// that the members it guards can say so. Lockable, so std::lock_guard and std::unique_lock
// take it too.
class VOR_CAPABILITY("mutex") PiMutex {
 public:
  PiMutex() { UsePriorityInheritance(mutex_); }
  PiMutex(const PiMutex&) = delete;
  PiMutex& operator=(const PiMutex&) = delete;

  void lock() VOR_ACQUIRE() { mutex_.lock(); }
  void unlock() VOR_RELEASE() { mutex_.unlock(); }
  bool try_lock() VOR_TRY_ACQUIRE(true) { return mutex_.try_lock(); }

 private:
  std::mutex mutex_;
};

// Holds a PiMutex for its scope, as the analysis sees it.
class VOR_SCOPED_CAPABILITY PiLock {
 public:
  explicit PiLock(PiMutex& mutex) VOR_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~PiLock() VOR_RELEASE() { mutex_.unlock(); }
  PiLock(const PiLock&) = delete;
  PiLock& operator=(const PiLock&) = delete;

 private:
  PiMutex& mutex_;
};

}  // namespace vor
