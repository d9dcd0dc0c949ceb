#include "platform/short_time_slice.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/posix/sched_attr.h"
#include "platform/posix/short_time_slice_posix.h"

namespace vor {

// Kernels before 6.12 accept the slice and ignore it.
bool RequestShortTimeSlice() {
  SchedAttr attr;
  attr.policy = SCHED_OTHER;
  attr.nice = ::getpriority(PRIO_PROCESS, 0);
  attr.runtime = kShortTimeSliceNs;
  return ::syscall(SYS_sched_setattr, 0, &attr, 0u) == 0;
}

}  // namespace vor
