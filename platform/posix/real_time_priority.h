#pragma once
// Real-time priority for the calling thread, where the system grants it.
#include "platform/posix/rtkit_request.h"
#include "platform/thread_scheduling.h"

namespace vor {

// Best effort, bounded to about 100 ms: SCHED_FIFO directly (root, or an rtprio limit), else
// through the desktop's RealtimeKit service on the bus (SCHED_RR); otherwise the thread stays at
// normal priority with a short time slice (RequestShortTimeSlice). Returns what it got.
ThreadScheduling RaiseToRealTime(int priority, const char* bus_socket = rtkit::kSystemBusSocket);

}  // namespace vor
