/*
 * Turns a thread's policy, priority and processor set into one line of text, asking the kernel for
 * each separately. A failed policy query gives "unknown"; a later one that fails just leaves its
 * part out.
 */
#include "scheduling_text.h"

#include <sched.h>

namespace bench {

namespace {

std::string PolicyName(int policy) {
  // The kernel may report the reset-on-fork flag within the policy number, so it is masked off
  // before comparing.
  switch (policy & ~SCHED_RESET_ON_FORK) {
    case SCHED_FIFO:
      return "SCHED_FIFO";
    case SCHED_RR:
      return "SCHED_RR";
    case SCHED_BATCH:
      return "SCHED_BATCH";
    case SCHED_IDLE:
      return "SCHED_IDLE";
    case SCHED_OTHER:
      return "SCHED_OTHER";
    default:
      return "policy " + std::to_string(policy);
  }
}

// "0", "0-14", "1,3": the processors of the set, runs joined.
std::string CpuList(const cpu_set_t& set) {
  std::string out;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    int last = cpu;
    while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
    if (!out.empty()) out += ',';
    out += std::to_string(cpu);
    if (last > cpu) out.append("-").append(std::to_string(last));
    // Resumes behind the run just written: processors 0, 1, 2 and 5 give "0-2,5".
    cpu = last;
  }
  return out;
}

}  // namespace

std::string SchedulingText(pid_t tid) {
  const int policy = sched_getscheduler(tid);
  if (policy < 0) return "unknown";
  std::string text = PolicyName(policy);
  sched_param param{};
  // SCHED_OTHER has no priority to show; SCHED_BATCH and SCHED_IDLE do get their 0 printed.
  if ((policy & ~SCHED_RESET_ON_FORK) != SCHED_OTHER && sched_getparam(tid, &param) == 0)
    text.append(" ").append(std::to_string(param.sched_priority));
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(tid, sizeof set, &set) == 0) text.append(", CPU ").append(CpuList(set));
  return text;
}

}  // namespace bench
