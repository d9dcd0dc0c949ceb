#pragma once
#include <windows.h>

namespace vor {

// Templates without a position open centred: over the owner window, or on the work area of
// the monitor the window is on when it has no owner.
void CentreWindow(HWND window);

}  // namespace vor
