#pragma once
// What a thread runs at, for the figures: "SCHED_FIFO 20, CPU 0" or "SCHED_OTHER, CPU 0-14".
#include <sys/types.h>

#include <string>

namespace bench {

// tid 0: the calling thread.
std::string SchedulingText(pid_t tid);

}  // namespace bench
