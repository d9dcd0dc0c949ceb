#pragma once
// Real-time priority for the calling thread, where the system grants it.

namespace vor {

// Best effort, bounded to about 100 ms: SCHED_FIFO directly (root, or an rtprio limit), else
// through the desktop's RealtimeKit service (SCHED_RR); otherwise the thread stays at normal
// priority with a short time slice (RequestShortTimeSlice).
void RaiseToRealTime(int priority);

}  // namespace vor
