#pragma once
// The system's requests to end the program (a logout or shutdown, a closed terminal or console,
// Ctrl-C), handed to the window's thread so that it ends the program the way its close box does:
// the signal or console handler itself does nothing else. One backend per OS; the hand-over
// below is shared.
#include <functional>

namespace vor {

// Starts catching the requests, before there is a window: one that comes meanwhile waits for a
// receiver. false when they cannot be caught (the system's default then ends the program).
bool CatchTerminationRequests();

// While it lives, each request calls `receive` on a thread that is not the window's; `receive`
// hands the request to the window's thread (DlgView::Post) and returns. Where the system would
// end the program as soon as the request's handling returns (a console's events on Windows),
// that thread then waits for the program to end itself.
class TerminationRequestReceiver {
 public:
  explicit TerminationRequestReceiver(std::function<void()> receive);
  // Waits for a `receive` under way; later requests wait for the next receiver.
  ~TerminationRequestReceiver();
  TerminationRequestReceiver(const TerminationRequestReceiver&) = delete;
  TerminationRequestReceiver& operator=(const TerminationRequestReceiver&) = delete;
};

// For the backends: gives one request to the receiver on the calling thread, waiting until
// there is one.
void HandOverTerminationRequest();

}  // namespace vor
