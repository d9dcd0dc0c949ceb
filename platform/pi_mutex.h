#pragma once
// A mutex for locks that a real-time thread shares with threads of normal priority. Held by
// others only for short copies; where the system offers it, a thread holding it inherits the
// priority of a higher-priority waiter, so a normal thread preempted while holding it cannot
// keep the real-time thread waiting (priority inversion).
//
// Backends: posix/ (PTHREAD_PRIO_INHERIT); win32/ may wrap a slim reader/writer lock or a
// critical section: Windows boosts lock holders on its own.
#include <memory>

namespace vor {

class PiMutex {
 public:
  PiMutex();
  ~PiMutex();
  PiMutex(const PiMutex&) = delete;
  PiMutex& operator=(const PiMutex&) = delete;

  // BasicLockable, so std::lock_guard works with it.
  void lock();
  void unlock();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vor
