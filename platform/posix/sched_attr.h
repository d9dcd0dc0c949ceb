#pragma once
// The argument of sched_setattr(2) and sched_getattr(2), which the C library does not declare.
#include <cstdint>

namespace vor {

struct SchedAttr {
  std::uint32_t size = sizeof(SchedAttr);
  std::uint32_t policy = 0;
  std::uint64_t flags = 0;
  std::int32_t nice = 0;
  std::uint32_t priority = 0;
  std::uint64_t runtime = 0;  // ns; at normal priority, the time slice
  std::uint64_t deadline = 0;
  std::uint64_t period = 0;
};

}  // namespace vor
