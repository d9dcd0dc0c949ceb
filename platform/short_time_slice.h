#pragma once

namespace vor {
// For a thread at normal priority that wakes often and runs briefly: asks for a short time
// slice, so that its wake-up preempts a busy program on the same processor instead of waiting
// for that program's slice to end. Best effort; false where the system refuses it or has no
// such setting.
bool RequestShortTimeSlice();
}  // namespace vor
