/*
 * Asks the system for a real-time priority and a processor, and reports the result as text. The
 * requests are independent, and a refusal is no error: its reason goes into the text.
 */
#include "scheduling.h"

#include <sched.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>

namespace vorsim {

std::string ApplyScheduling(const Scheduling& wanted) {
  std::string policy = "SCHED_OTHER";
  if (wanted.fifo_priority) {
    const sched_param param{*wanted.fifo_priority};
    const std::string asked = "SCHED_FIFO " + std::to_string(*wanted.fifo_priority);
    if (sched_setscheduler(0, SCHED_FIFO, &param) == 0) {
      policy = asked;
      // A page fault in the middle of a wake-up would be charged to the sender.
      mlockall(MCL_CURRENT | MCL_FUTURE);
    } else {
      policy += " (" + asked + ": " + std::strerror(errno) + ")";
    }
  }
  std::string where = "any CPU";
  if (wanted.cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(*wanted.cpu, &set);
    where = "CPU " + std::to_string(*wanted.cpu);
    // The name is already in `where`, so a refusal wraps it: "any CPU (CPU 14: Invalid argument)".
    if (sched_setaffinity(0, sizeof set, &set) != 0)
      where = "any CPU (" + where + ": " + std::strerror(errno) + ")";
  }
  return policy + ", " + where;
}

}  // namespace vorsim
