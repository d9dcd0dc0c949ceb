#pragma once
// Priority inheritance for the mutexes that the real-time tick shares with threads of normal
// priority. Those threads hold them only for short copies, but one of them preempted while
// holding the lock would keep the tick waiting (priority inversion); with priority inheritance
// the holder runs at the waiter's priority until it lets go.
//
// Backends: posix/ (PTHREAD_PRIO_INHERIT on the mutex's own handle). A win32 backend may do
// nothing: Windows raises the priority of lock holders that starve others on its own.
#include <mutex>

namespace vor {

// Call before the mutex is first used; it stays an ordinary std::mutex to its users. Where the
// system lacks priority inheritance it stays a plain mutex.
void UsePriorityInheritance(std::mutex& mutex);

}  // namespace vor
