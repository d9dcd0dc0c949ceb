// A short time slice for a thread at normal priority, read back from the kernel.
#include "platform/short_time_slice.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "platform/posix/sched_attr.h"
#include "platform/posix/short_time_slice_posix.h"

namespace vor {
namespace {

// Custom slices of normal-priority threads came with Linux 6.12.
bool KernelKeepsSlices() {
  utsname name{};
  int major = 0, minor = 0;
  return ::uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &major, &minor) == 2 &&
         (major > 6 || (major == 6 && minor >= 12));
}

TEST(ShortTimeSlice, TakenWithTheNormalPolicyAndTheThreadsNice) {
  if (!KernelKeepsSlices()) GTEST_SKIP() << "the kernel has no custom slices";
  SchedAttr attr;
  bool requested = false;
  long read_back = -1;
  // A thread of its own, so the test's own threads stay as they are.
  std::thread sliced([&] {
    ::setpriority(PRIO_PROCESS, 0, 3);
    requested = RequestShortTimeSlice();
    read_back = ::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0u);
  });
  sliced.join();
  ASSERT_TRUE(requested);
  ASSERT_EQ(read_back, 0);
  EXPECT_EQ(attr.policy, static_cast<unsigned>(SCHED_OTHER));
  EXPECT_EQ(attr.nice, 3);
  EXPECT_EQ(attr.runtime, kShortTimeSliceNs);
}

}  // namespace
}  // namespace vor
