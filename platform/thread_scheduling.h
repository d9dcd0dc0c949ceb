#pragma once
// What scheduling a thread got when it asked for more than the normal one.
#include <cstdint>

namespace vor {

struct alignas(4) ThreadScheduling {
  enum class Policy : std::uint8_t {
    kUnknown,       // not asked yet
    kNormal,        // refused: the normal policy
    kFifo,          // real-time, first in first out
    kRoundRobin,    // real-time, in turns
    kTimeCritical,  // the highest priority of the normal class (Windows)
  };
  Policy policy = Policy::kUnknown;
  std::uint8_t priority = 0;     // of a real-time policy
  bool through_service = false;  // granted by the desktop's RealtimeKit

  friend bool operator==(const ThreadScheduling&, const ThreadScheduling&) = default;
};

}  // namespace vor
