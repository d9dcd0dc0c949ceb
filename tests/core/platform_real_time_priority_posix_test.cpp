// Real-time priority taken directly where the user may (the request to the desktop's service
// is tested in platform_rtkit_request_posix_test.cpp).
#include <sched.h>
#include <unistd.h>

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

}  // namespace
}  // namespace vor
