#pragma once
// The system's requests to end the program (a logout, a closed terminal, Ctrl-C), turned into a
// descriptor that becomes readable, so that the window's own thread ends the program the way its
// close box does: nothing is done in the signal handler itself. One backend per OS.

namespace vor {

// Starts catching the requests; returns the descriptor that becomes readable on each, or -1
// when they cannot be caught (the system's default then ends the program).
int CatchTerminationRequests();

// Takes the requests waiting on the descriptor, so that it is no longer readable.
void TakeTerminationRequests(int fd);

}  // namespace vor
