#include <sched.h>

#include "platform/processor_affinity.h"

namespace vor {

// Linux keeps the mask per thread and new threads inherit their creator's, so calling this
// before the receiver and timer threads exist puts them on processor 0 as well.
bool ConfineToFirstProcessor() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  if (CPU_COUNT(&allowed) == 0 || !CPU_ISSET(0, &allowed)) return false;
  cpu_set_t first;
  CPU_ZERO(&first);
  CPU_SET(0, &first);
  return sched_setaffinity(0, sizeof first, &first) == 0;
}

}  // namespace vor
