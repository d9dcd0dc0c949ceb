#pragma once
// Real-time priority for the calling thread, where the system grants it.
#include <cstdint>

namespace vor {

// Best effort, bounded to about 100 ms: SCHED_FIFO directly (root, or an rtprio limit), else
// through the desktop's RealtimeKit service (SCHED_RR); otherwise the thread stays at normal
// priority with a short time slice.
void RaiseToRealTime(int priority);

// At normal priority, a thread whose wake-up finds a processor hog in the middle of its
// slice waits for that slice unless its own is shorter: this slice makes the wake-up preempt.
// Kernels before 6.12 ignore it. False when the kernel refuses it.
constexpr std::uint64_t kShortSliceNs = 100000;
bool RequestShortSlice();

// The argument of sched_setattr(2) and sched_getattr(2), which the C library does not declare.
struct SchedAttr {
  std::uint32_t size = sizeof(SchedAttr);
  std::uint32_t policy = 0;
  std::uint64_t flags = 0;
  std::int32_t nice = 0;
  std::uint32_t priority = 0;
  std::uint64_t runtime = 0;  // ns; for normal priority, the slice
  std::uint64_t deadline = 0;
  std::uint64_t period = 0;
};

}  // namespace vor
