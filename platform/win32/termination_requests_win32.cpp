#include <windows.h>

#include "platform/termination_requests.h"

namespace vor {

namespace {

// Runs on a thread that the system starts for the event. Returning would let the system end
// the program at once (a closed console, or Ctrl-C's default), before the window's thread has
// torn the connection down; that thread ends the process itself, this wait with it.
// A program with windows gets logoff and shutdown as window messages instead; they are
// taken here too for one without.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      HandOverTerminationRequest();
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool CatchTerminationRequests() { return SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0; }

}  // namespace vor
