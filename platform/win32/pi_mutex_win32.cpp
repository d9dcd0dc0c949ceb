#include "platform/pi_mutex.h"

namespace vor {

// Windows has no priority-inheriting lock; it lifts the priority of ready threads that have
// starved for a while, which frees such a lock holder in time.
void UsePriorityInheritance(std::mutex&) {}

}  // namespace vor
