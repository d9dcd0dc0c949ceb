// Real-time priority taken directly where the user may (the request to the desktop's service
// is tested in platform_rtkit_request_posix_test.cpp).
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

#include <thread>

#include <gtest/gtest.h>

#include "platform/posix/real_time_priority.h"

namespace vor {
namespace {

TEST(RealTimePriority, PrivilegedThreadTakesFifoItself) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root or an rtprio limit";
  int policy = -1;
  sched_param param{};
  // A thread of its own, so the test's own threads stay as they are.
  std::thread raised([&] {
    RaiseToRealTime(10);
    policy = sched_getscheduler(0);
    sched_getparam(0, &param);
  });
  raised.join();
  EXPECT_EQ(policy, SCHED_FIFO);
  EXPECT_EQ(param.sched_priority, 10);
}

// Custom slices of normal-priority threads came with Linux 6.12.
bool KernelKeepsSlices() {
  utsname name{};
  int major = 0, minor = 0;
  return ::uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &major, &minor) == 2 &&
         (major > 6 || (major == 6 && minor >= 12));
}

TEST(RealTimePriority, ShortSliceKeepsNormalPolicyAndNice) {
  if (!KernelKeepsSlices()) GTEST_SKIP() << "the kernel has no custom slices";
  SchedAttr attr;
  bool requested = false;
  long read_back = -1;
  std::thread sliced([&] {
    ::setpriority(PRIO_PROCESS, 0, 3);
    requested = RequestShortSlice();
    read_back = ::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0u);
  });
  sliced.join();
  ASSERT_TRUE(requested);
  ASSERT_EQ(read_back, 0);
  EXPECT_EQ(attr.policy, static_cast<unsigned>(SCHED_OTHER));
  EXPECT_EQ(attr.nice, 3);
  EXPECT_EQ(attr.runtime, kShortSliceNs);
}

}  // namespace
}  // namespace vor
