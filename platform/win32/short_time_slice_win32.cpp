#include "platform/short_time_slice.h"

namespace vor {

// Windows has no slice to set per thread; a thread woken by completed input gets a priority
// boost of its own.
bool RequestShortTimeSlice() { return false; }

}  // namespace vor
