/*
 * Tries to get the calling thread scheduled sooner, from the strongest means to the weakest, and
 * reports which one took hold. Direct SCHED_FIFO comes first, then the bus service, which is asked
 * once the processor-time limit is in place, and last a short time slice at normal priority.
 */
#include "platform/posix/real_time_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix/rtkit_request.h"
#include "platform/short_time_slice.h"

namespace vor {
namespace {

// RealtimeKit serves only processes whose real-time threads are stopped after this much
// processor time without blocking, so none can take a processor for good.
constexpr rlim_t kRealTimeCpuLimitUs = 200000;
constexpr std::chrono::milliseconds kServiceLimit{100};

bool LimitRealTimeCpu() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_RTTIME, &limit) != 0) return false;
  // A lower hard limit is kept, since raising one takes privilege: 50000 stays 50000, while 500000
  // or no limit becomes 200000.
  const rlim_t most = limit.rlim_max == RLIM_INFINITY
                          ? kRealTimeCpuLimitUs
                          : std::min<rlim_t>(limit.rlim_max, kRealTimeCpuLimitUs);
  limit.rlim_cur = most;
  limit.rlim_max = most;
  return ::setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

}  // namespace

ThreadScheduling RaiseToRealTime(int priority, const char* bus_socket) {
  const auto level = static_cast<std::uint8_t>(priority);
  sched_param param{};
  param.sched_priority = priority;
  if (::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param) == 0)
    return {ThreadScheduling::Policy::kFifo, level, false};
  // The limit covers the whole process and stays lowered even when the service then refuses.
  if (LimitRealTimeCpu() &&
      rtkit::RequestRealTime(bus_socket, static_cast<std::uint64_t>(::gettid()),
                             static_cast<std::uint32_t>(priority), kServiceLimit)
          .granted) {
    return {ThreadScheduling::Policy::kRoundRobin, level, true};
  }
  RequestShortTimeSlice();
  return {ThreadScheduling::Policy::kNormal, 0, false};
}

}  // namespace vor
