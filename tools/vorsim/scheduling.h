#pragma once
// Where the device end runs: an independent recorder must not share the processor of the sender
// it times, and must wake as soon as a command arrives.
#include <optional>
#include <string>

namespace vorsim {

struct Scheduling {
  std::optional<int> fifo_priority;  // SCHED_FIFO at this priority, where the system grants it
  std::optional<int> cpu;            // confined to this processor
};

// Applies what it can of `wanted` to the whole process and returns what it runs at, for the
// figures, e.g. "SCHED_FIFO 80, CPU 14" or "SCHED_OTHER (SCHED_FIFO 80: Operation not
// permitted), CPU 14".
std::string ApplyScheduling(const Scheduling& wanted);

}  // namespace vorsim
